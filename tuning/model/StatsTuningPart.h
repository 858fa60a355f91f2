#pragma once
// Tuning parts of the backend catalogue that change a car's stats, and the drive-type parts among
// them. Built once per process by the catalogue loader and shared by reference.
#include <cstdint>
#include <memory>
#include <string>

#include "garage/model/CatalogueItem.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::Tuning {

class StatsTuningPart : public IStatsTuningPart,
                        public Inventory::CatalogueItem,
                        public Data::Ownable,
                        public Data::Openable,
                        public Choosable,
                        public DelayItem {
public:
    // Stores each value; the part starts closed, with no time done.
    StatsTuningPart(std::int32_t id, std::string name, std::string description,
                    Engine::Ref<Engine::Sprite> icon, TuningType type, bool isOpenByDefault, bool isOwned,
                    bool isChoosed, float duration, std::int32_t price, std::int32_t premiumPrice,
                    bool isNotBuyable, float maxSpeedBonus, float accelerationBonus, float controlsBonus,
                    float subscribersBonus, std::int32_t newSubscribers);

    // IStatsTuningPart
    float MaxSpeedBonus() const override { return _maxSpeedBonus; }
    float AccelerationBonus() const override { return _accelerationBonus; }
    float ControlsBonus() const override { return _controlsBonus; }
    float SubscribersBonus() const override { return _subscribersBonus; }
    std::int32_t NewSubscribers() const override { return _newSubscribers; }
    // ITuning
    TuningType Type() const override { return _type; }
    void Apply() override {}

private:
    TuningType _type;
    float _maxSpeedBonus;
    float _accelerationBonus;
    float _controlsBonus;
    float _subscribersBonus;
    std::int32_t _newSubscribers;
};

// A stats part that also sets the car's drive type.
class DriveTypeTuning final : public StatsTuningPart, public IDriveTypeTuning {
public:
    using StatsTuningPart::StatsTuningPart;

    Garage::DriveType DriveType() const override { return driveType; }

    // Set by the catalogue loader right after construction.
    Garage::DriveType driveType = Garage::DriveType::None;
};

}  // namespace Boltwick::Tuning
