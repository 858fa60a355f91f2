#pragma once
// Tuning parts of the backend catalogue that change a car's looks (bodies, wheels), with their
// per-car scales. They carry no stat bonuses of their own beyond what they were built with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "garage/model/CatalogueItem.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::Tuning {

class IndividualCarPartSettingsNode final : public IIndividualCarPartSettingsNode {
public:
    IndividualCarPartSettingsNode(Garage::CarId carId, Engine::Vector3 scale) : carId(carId), scale(scale) {}

    Garage::CarId CarId() const override { return carId; }
    Engine::Vector3 Scale() const override { return scale; }

    Garage::CarId carId;
    Engine::Vector3 scale;
};

class VisualTuningPart final : public IVisualTuningPart,
                               public Inventory::CatalogueItem,
                               public Data::Ownable,
                               public Data::Openable,
                               public Choosable,
                               public DelayItem {
public:
    using Nodes = std::vector<std::shared_ptr<IIndividualCarPartSettingsNode>>;

    // Stores each value; the part starts closed and not chosen, with no time done.
    VisualTuningPart(std::int32_t id, std::string name, std::string description, float maxSpeedBonus,
                     float accelerationBonus, float controlsBonus, Engine::Ref<Engine::Sprite> icon,
                     bool isOwned, std::int32_t price, std::int32_t premiumPrice, bool isNotBuyable,
                     bool isOpenByDefault, float duration, TuningType type,
                     Halcyra::Enums::ObjectsId defaultObjectId, Nodes individualCarParts);

    // IVisualTuningPart
    Halcyra::Enums::ObjectsId DefaultObjectId() const override { return _defaultObjectId; }
    const Nodes& IndividualCarParts() const override { return _individualCarParts; }
    float MaxSpeedBonus() const override { return _maxSpeedBonus; }
    float AccelerationBonus() const override { return _accelerationBonus; }
    float ControlsBonus() const override { return _controlsBonus; }
    // ITuning
    TuningType Type() const override { return _type; }
    void Apply() override {}

private:
    TuningType _type;
    Halcyra::Enums::ObjectsId _defaultObjectId;
    Nodes _individualCarParts;
    float _maxSpeedBonus;
    float _accelerationBonus;
    float _controlsBonus;
};

}  // namespace Boltwick::Tuning
