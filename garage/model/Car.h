/*
 * Joins a fixed catalogue record to changeable state: names, figures and template ids are set by
 * the constructor and only read afterwards, while being owned or open is left to the Ownable and
 * Openable bases. One object answers both as a car and as a product for sale, from the same
 * fields. The instance id of an owned car is not kept here; it is the key under which
 * DataCars.Owned holds the car.
 */
#pragma once
// A car of the backend catalogue. Built once per process by the catalogue loader and shared by
// reference: owning or unlocking it is seen by every holder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "garage/model/ICar.h"

namespace Boltwick::Garage {

class Car final : public ICar, public Data::Ownable, public Data::Openable {
public:
    // Every part id but the wheels starts at 0 and the wheels at the stock set; the car starts not
    // owned, open when it is open by default, without description or icon.
    Car(std::int32_t id, std::string name, bool isOpenByDefault, std::shared_ptr<IBrand> brand,
        std::int32_t price, std::int32_t premiumPrice, bool isNotBuyable, float mass, float enginePower,
        float acceleration, float speed, float breaks, std::int32_t subscribers, Engine::Color paintColor,
        Halcyra::Enums::ObjectsId templateId, ::Boltwick::Garage::DriveType driveType,
        std::vector<Tuning::TuningStepId> individualTuningSteps, Halcyra::Enums::ObjectsId dummyTemplateId);

    // The stock wheels (TuningId Wheels0).
    static constexpr std::int32_t StockWheelsId = 63;

    // ICar
    std::int32_t Id() const override { return _id; }
    // Hands out a share in the brand, so a caller that keeps it may outlive the car.
    std::shared_ptr<IBrand> Brand() const override { return _brand; }
    // A reference into this object: copy the name if it must outlast the car. The same goes for
    // the tuning steps below.
    const std::string& Name() const override { return _name; }
    float Mass() const override { return _mass; }
    float EnginePower() const override { return _enginePower; }
    float Acceleration() const override { return _acceleration; }
    float Speed() const override { return _speed; }
    float Breaks() const override { return _breaks; }
    std::int32_t Subscribers() const override { return _subscribers; }
    Engine::Color PaintColor() const override { return _paintColor; }
    Halcyra::Enums::ObjectsId TemplateId() const override { return _templateId; }
    // IsBigCar decides by this id and not by TemplateId.
    Halcyra::Enums::ObjectsId DummyTemplateId() const override { return _dummyTemplateId; }
    const std::vector<Tuning::TuningStepId>& IndividualTuningSteps() const override {
        return _individualTuningSteps;
    }
    ::Boltwick::Garage::DriveType DriveType() const override { return _driveType; }
    // The five part ids have no setter, so each keeps its starting value for the car's whole life.
    std::int32_t EngineId() const override { return _engineId; }
    std::int32_t WheelsId() const override { return _wheelsId; }
    std::int32_t TransmissionId() const override { return _transmissionId; }
    std::int32_t SuspensionId() const override { return _suspensionId; }
    std::int32_t BreaksId() const override { return _breaksId; }
    // IBuyable
    const std::string& ProductName() const override { return _name; }
    // Empty for every car, since no constructor argument fills it; the product icon is likewise
    // left unset.
    const std::string& ProductDescription() const override { return _productDescription; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return _productIcon; }
    // GetCarCost starts from this price; the premium price plays no part in the sale value.
    std::int32_t Price() const override { return _price; }
    std::int32_t PremiumPrice() const override { return _premiumPrice; }
    bool IsNotBuyable() const override { return _isNotBuyable; }

private:
    // C++ initialises members in this order, whatever the constructor's list says; keep the two in
    // step when adding a field.
    std::int32_t _id;
    std::string _name;
    std::string _productDescription;
    Engine::Ref<Engine::Sprite> _productIcon;
    std::shared_ptr<IBrand> _brand;
    std::int32_t _price;
    std::int32_t _premiumPrice;
    bool _isNotBuyable;
    float _mass;
    float _enginePower;
    float _acceleration;
    float _speed;
    float _breaks;
    std::int32_t _subscribers;
    Engine::Color _paintColor;
    Halcyra::Enums::ObjectsId _templateId;
    Halcyra::Enums::ObjectsId _dummyTemplateId;
    std::vector<Tuning::TuningStepId> _individualTuningSteps;
    ::Boltwick::Garage::DriveType _driveType;
    std::int32_t _engineId = 0;
    std::int32_t _wheelsId = StockWheelsId;
    std::int32_t _transmissionId = 0;
    std::int32_t _suspensionId = 0;
    std::int32_t _breaksId = 0;
};

}  // namespace Boltwick::Garage
