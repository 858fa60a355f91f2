/*
 * Plain records behind the car interfaces: a getter hands out a public field, so a write to the
 * field shows at the next read. Owning and unlocking flip their flags directly, without looking at
 * the price or at each other. The group stores concrete cars and converts them to the interface
 * type when asked for its list. Nothing here locks or checks, so values go in and out just as they
 * were set.
 */
#pragma once
// The editor-set twins of the car catalogue: records whose properties each read one field. Scene
// builders fill the fields; the scene wrappers hand the group to the systems until the backend
// catalogue replaces it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "garage/model/ICar.h"

namespace Boltwick::Garage {

class ScriptableBrand final : public IBrand {
public:
    // A reference to the field itself: it must not be kept longer than the brand lives.
    const std::string& Name() const override { return name; }

    std::string name;
};

// Holds its own owned and open flags instead of deriving from Ownable and Openable, so that they
// are public fields like the rest and can be filled in the same way.
class ScriptableCar final : public ICar {
public:
    // ICar
    std::int32_t Id() const override { return static_cast<std::int32_t>(id); }
    // Converts to the interface pointer and shares ownership of the brand; null as long as the
    // brand field is unset.
    std::shared_ptr<IBrand> Brand() const override { return brand; }
    const std::string& Name() const override { return carName; }
    float Mass() const override { return mass; }
    float EnginePower() const override { return enginePower; }
    float Acceleration() const override { return acceleration; }
    float Speed() const override { return speed; }
    float Breaks() const override { return breaks; }
    std::int32_t Subscribers() const override { return subscribers; }
    Engine::Color PaintColor() const override { return paintColor; }
    Halcyra::Enums::ObjectsId TemplateId() const override { return templateId; }
    Halcyra::Enums::ObjectsId DummyTemplateId() const override { return dummyTemplateId; }
    // The list itself, not a copy: a change to the field shows through the reference, and growing
    // it can invalidate iterators a caller still holds.
    const std::vector<Tuning::TuningStepId>& IndividualTuningSteps() const override {
        return individualTuningSteps;
    }
    ::Boltwick::Garage::DriveType DriveType() const override { return driveType; }
    // The cast works although TuningId is declared here without its values, because that
    // declaration fixes the underlying type as a 32-bit integer.
    std::int32_t EngineId() const override { return static_cast<std::int32_t>(engineId); }
    std::int32_t WheelsId() const override { return static_cast<std::int32_t>(wheelsId); }
    std::int32_t TransmissionId() const override { return static_cast<std::int32_t>(transmissionId); }
    std::int32_t SuspensionId() const override { return static_cast<std::int32_t>(suspensionId); }
    std::int32_t BreaksId() const override { return static_cast<std::int32_t>(breaksId); }
    // IBuyable
    const std::string& ProductName() const override { return carName; }
    // Nothing sets it.
    const std::string& ProductDescription() const override { return _productDescription; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return productIcon; }
    std::int32_t Price() const override { return price; }
    std::int32_t PremiumPrice() const override { return premiumPrice; }
    // The field is named the other way round: ticked means not buyable.
    bool IsNotBuyable() const override { return isBuyable; }
    // IOwnable
    bool IsOwned() const override { return isOwned; }
    // Leaves isOpen alone, so a car can be owned and still locked; a caller that wants both calls
    // Unlock as well.
    void Own() override { isOwned = true; }
    void UnOwn() override { isOwned = false; }
    // IOpenable
    bool IsOpen() const override { return isOpen; }
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    // The default flag keeps its value, so after Lock a car with isOpenByDefault set reads as
    // closed now but open by default.
    void Lock() override { isOpen = false; }

    // Editor fields. The part ids are whatever the editor set (no stock wheels by default).
    CarId id = CarId::None;
    std::string carName;
    std::shared_ptr<ScriptableBrand> brand;
    Engine::Ref<Engine::Sprite> productIcon;
    bool isOpen = false;
    bool isOpenByDefault = false;
    std::int32_t price = 0;
    std::int32_t premiumPrice = 0;
    // The initial false makes IsNotBuyable return false, so a car whose field is left alone can be
    // bought.
    bool isBuyable = false;
    bool isOwned = false;
    Halcyra::Enums::ObjectsId templateId = Halcyra::Enums::ObjectsId::None;
    Halcyra::Enums::ObjectsId dummyTemplateId = Halcyra::Enums::ObjectsId::None;
    std::vector<Tuning::TuningStepId> individualTuningSteps;
    float mass = 0;
    float enginePower = 0;
    float acceleration = 0;
    float speed = 0;
    float breaks = 0;
    std::int32_t subscribers = 0;
    Engine::Color paintColor;
    ::Boltwick::Garage::DriveType driveType = ::Boltwick::Garage::DriveType::None;
    // Empty braces give the value 0 without naming an enumerator, which the forward declaration
    // does not offer.
    Tuning::TuningId engineId{};
    Tuning::TuningId wheelsId{};
    Tuning::TuningId transmissionId{};
    Tuning::TuningId suspensionId{};
    Tuning::TuningId breaksId{};

private:
    // A member because ProductDescription returns a reference; a string made inside the getter
    // would be gone when the caller read it.
    std::string _productDescription;
};

class ScriptableCarsGroup final : public ICarsGroup {
public:
    // A vector of ScriptableCar pointers does not convert to a vector of ICar pointers, so the
    // range constructor builds a new one element by element. Order and null entries are kept, and
    // the cars themselves are shared with the group.
    std::vector<std::shared_ptr<ICar>> Cars() const override { return {cars.begin(), cars.end()}; }

    std::vector<std::shared_ptr<ScriptableCar>> cars;
};

}  // namespace Boltwick::Garage
