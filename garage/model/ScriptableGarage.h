/*
 * Plain records behind the garage interfaces: getters read public fields, and the setters, Own and
 * Unlock families write them back with no check or notice. One name, description and icon serve
 * both the card and the shop face of a garage or an equipment item. The equipment group keeps a
 * list of concrete items and converts it on request, while its current and next items are separate
 * private pointers that are not tied to that list. Holders of the same object see each other's
 * changes at once.
 */
#pragma once
// The editor-set twins of the garage catalogue: a garage, an equipment item and a group of
// equipment of one kind, each property reading one field.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

// The sceneId field is wider than what SceneId returns, so a value outside 0 to 65535 wraps: 65537
// reads back as 1. The other numbers pass through unchanged.
class ScriptableGarage final : public IGarage {
public:
    // IGarage; the scene id is the build index cut to 16 bits.
    std::uint16_t SceneId() const override { return static_cast<std::uint16_t>(sceneId); }
    std::int32_t EquipmentSlotsCount() const override { return equipmentSlotsCount; }
    std::int32_t EmployersSlotsCount() const override { return employersSlotsCount; }
    std::int32_t CarSlotsCount() const override { return carSlotsCount; }
    std::int32_t LiftersLevel() const override { return liftersLevel; }
    // Stores the level as given, without a range check, and neither price nor slot counts follow
    // from it; the other three level setters work the same way.
    void SetLiftersLevel(std::int32_t value) override { liftersLevel = value; }
    std::int32_t WorkbrenchesLevel() const override { return workbrenchesLevel; }
    void SetWorkbrenchesLevel(std::int32_t value) override { workbrenchesLevel = value; }
    std::int32_t ComputersLevel() const override { return computersLevel; }
    void SetComputersLevel(std::int32_t value) override { computersLevel = value; }
    std::int32_t CamerasLevel() const override { return camerasLevel; }
    void SetCamerasLevel(std::int32_t value) override { camerasLevel = value; }
    // IItem
    std::int32_t Id() const override { return static_cast<std::int32_t>(id); }
    const std::string& Name() const override { return name; }
    const std::string& Description() const override { return description; }
    Engine::Ref<Engine::Sprite> Icon() const override { return icon; }
    // IBuyable
    const std::string& ProductName() const override { return name; }
    const std::string& ProductDescription() const override { return description; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return icon; }
    std::int32_t Price() const override { return price; }
    std::int32_t PremiumPrice() const override { return premiumPrice; }
    // Passed on without inversion: in spite of the doubled negation in the field's name, true
    // means the garage cannot be bought.
    bool IsNotBuyable() const override { return isNotNotBuyable; }
    // IOwnable
    bool IsOwned() const override { return isOwned; }
    // Sets ownership alone; a locked garage stays locked until Unlock is called.
    void Own() override { isOwned = true; }
    void UnOwn() override { isOwned = false; }
    // IOpenable
    bool IsOpen() const override { return isOpen; }
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    // Closes the garage without touching isOpenByDefault or isOwned, so an owned garage can be
    // locked and still count as owned.
    void Lock() override { isOpen = false; }

    // Editor fields.
    GarageId id = GarageId::None;
    std::string name;
    std::string description;
    std::int32_t price = 0;
    std::int32_t premiumPrice = 0;
    bool isNotNotBuyable = false;
    Engine::Ref<Engine::Sprite> icon;
    // A scene build index (ScenesId value).
    std::int32_t sceneId = 0;
    std::int32_t equipmentSlotsCount = 0;
    std::int32_t employersSlotsCount = 0;
    std::int32_t carSlotsCount = 0;
    // The garage's levels start at 0, whereas an equipment item's own level further down starts at
    // 1.
    std::int32_t liftersLevel = 0;
    std::int32_t workbrenchesLevel = 0;
    std::int32_t computersLevel = 0;
    std::int32_t camerasLevel = 0;
    bool isOpen = false;
    // Setting this does not open the garage: IsOpen reads isOpen alone, so a record meant to start
    // open needs both flags.
    bool isOpenByDefault = false;
    bool isOwned = false;
};

// Same layout as the garage record, with what the item permits and the bonuses it gives in place
// of slots and levels.
class ScriptableGarageEquipment final : public IGarageEquipment {
public:
    // IGarageEquipment
    GarageEquipmentType Type() const override { return type; }
    std::int32_t EquipmentLevel() const override { return equipmentLevel; }
    // Independent of the matching speed bonus: an item may carry a bonus while this is false, and
    // the getters then return both as set.
    bool AllowSuspensionBreaksTuning() const override { return allowsSuspensionAndBreaksTuning; }
    bool AllowEngineTransmissionTuning() const override { return allowsEngineAndTransmissionTuning; }
    float SuspensionBreaksTuningSpeedBonus() const override { return suspensionAndBreaksTuningSpeedBonus; }
    float VideoEditingSpeedBonus() const override { return videoEditingSpeedBonus; }
    float VideoShootingSpeedBonus() const override { return videoShootingSpeedBonus; }
    float EngineTransmissionTuningSpeedBonus() const override {
        return engineAndTransmissionTuningSpeedBonus;
    }
    float SubscribersPerRaceBonus() const override { return subscribersPerRaceBonus; }
    // IItem
    std::int32_t Id() const override { return static_cast<std::int32_t>(id); }
    const std::string& Name() const override { return name; }
    const std::string& Description() const override { return description; }
    Engine::Ref<Engine::Sprite> Icon() const override { return icon; }
    // IBuyable
    const std::string& ProductName() const override { return name; }
    const std::string& ProductDescription() const override { return description; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return icon; }
    std::int32_t Price() const override { return price; }
    std::int32_t PremiumPrice() const override { return premiumPrice; }
    // The field is named the other way round: ticked means not buyable.
    bool IsNotBuyable() const override { return isBuyable; }
    // IOwnable
    bool IsOwned() const override { return isOwned; }
    // Does not make the item current in a group; that is a separate call to SetCurrentEquipment.
    void Own() override { isOwned = true; }
    void UnOwn() override { isOwned = false; }
    // IOpenable
    bool IsOpen() const override { return isOpen; }
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    void Lock() override { isOpen = false; }

    // Editor fields.
    GarageEquipmentId id = GarageEquipmentId::None;
    std::string name;
    std::string description;
    Engine::Ref<Engine::Sprite> icon;
    bool isOpenByDefault = false;
    bool isOpen = false;
    GarageEquipmentType type = GarageEquipmentType::None;
    // Starts at 1, so an item whose level was never filled in reads as level 1 and not 0.
    std::int32_t equipmentLevel = 1;
    std::int32_t price = 0;
    std::int32_t premiumPrice = 0;
    // The initial false leaves the item buyable, because IsNotBuyable returns this field as it is.
    bool isBuyable = false;
    bool isOwned = false;
    bool allowsSuspensionAndBreaksTuning = false;
    bool allowsEngineAndTransmissionTuning = false;
    float suspensionAndBreaksTuningSpeedBonus = 0;
    float engineAndTransmissionTuningSpeedBonus = 0;
    float subscribersPerRaceBonus = 0;
    float videoEditingSpeedBonus = 0;
    float videoShootingSpeedBonus = 0;
};

// The kind and the list are filled in separately. Nothing compares the group's type with the types
// of its items, so whoever fills them keeps the two in step.
class ScriptableGarageEquipmentGroup final : public IGarageEquipmentGroup {
public:
    GarageEquipmentType Type() const override { return type; }
    std::vector<std::shared_ptr<IGarageEquipment>> Equipments() const override {
        // The element types differ, so a new vector is built with one converted pointer per item,
        // in the same order; null entries stay null. A call costs a copy of the whole list, so a
        // loop does better to fetch it once.
        return {equipments.begin(), equipments.end()};
    }
    // Settable; nothing sets them.
    std::shared_ptr<IGarageEquipment> CurrentEquipment() const override { return _currentEquipment; }
    // Takes the pointer by value and moves it in, which saves a second reference count change. The
    // item need not be in equipments, and null clears the choice.
    void SetCurrentEquipment(std::shared_ptr<IGarageEquipment> value) override {
        _currentEquipment = std::move(value);
    }
    std::shared_ptr<IGarageEquipment> NextEquipment() const override { return _nextEquipment; }
    // Leaves the current item alone; moving on to the next item takes a call to each setter.
    void SetNextEquipment(std::shared_ptr<IGarageEquipment> value) override {
        _nextEquipment = std::move(value);
    }

    // Editor fields.
    GarageEquipmentType type = GarageEquipmentType::None;
    // Shared ownership: an item handed out by Equipments stays alive for its holder even after it
    // is erased here.
    std::vector<std::shared_ptr<ScriptableGarageEquipment>> equipments;

private:
    // Null until set, like the next item, so a reader has to check before using it.
    std::shared_ptr<IGarageEquipment> _currentEquipment;
    std::shared_ptr<IGarageEquipment> _nextEquipment;
};

}  // namespace Boltwick::Garage
