#pragma once
// The faces of the tuning catalogue's items:
//  - IDelayItem: something done over time (parts, steps, game videos)
//  - IChoosable: the item picked in a window
//  - ITuning and its kinds: stats parts, visual parts, drive-type parts
//  - IIndividualCarPartSettingsNode: a visual part's scale on one car model
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/factories/ObjectsId.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IItem.h"
#include "garage/model/IOwnable.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Tuning {

class IDelayItem {
public:
    virtual ~IDelayItem() = default;
    // Seconds, from the catalogue.
    virtual float Duration() const = 0;
    // The duration in force (after bonuses) of the running or last process.
    virtual float TempDuration() const = 0;
    virtual void SetTempDuration(float value) = 0;
    // Seconds done in the running process; made with the item, shared with whoever shows it.
    virtual std::shared_ptr<Engine::ReactiveProperty<float>> ElapsedTime() const = 0;
    // The car instance id of the running process.
    virtual std::int32_t TempId() const = 0;
    virtual void SetTempId(std::int32_t value) = 0;
};

class IChoosable {
public:
    virtual ~IChoosable() = default;
    virtual bool IsChoosed() const = 0;
    virtual void Choose() = 0;
    virtual void Unchoose() = 0;
};

// IDelayItem on plain fields: the duration as made, the elapsed time a new observable at 0.
class DelayItem : public virtual IDelayItem {
public:
    float Duration() const override { return _duration; }
    float TempDuration() const override { return _tempDuration; }
    void SetTempDuration(float value) override { _tempDuration = value; }
    std::shared_ptr<Engine::ReactiveProperty<float>> ElapsedTime() const override { return _elapsedTime; }
    std::int32_t TempId() const override { return _tempId; }
    void SetTempId(std::int32_t value) override { _tempId = value; }

protected:
    explicit DelayItem(float duration)
        : _duration(duration), _elapsedTime(std::make_shared<Engine::ReactiveProperty<float>>(0.0f)) {}
    void SetDurationValue(float value) { _duration = value; }

private:
    float _duration;
    float _tempDuration = 0;
    std::shared_ptr<Engine::ReactiveProperty<float>> _elapsedTime;
    std::int32_t _tempId = 0;
};

// IChoosable on one flag.
class Choosable : public virtual IChoosable {
public:
    bool IsChoosed() const override { return _isChoosed; }
    void Choose() override { _isChoosed = true; }
    void Unchoose() override { _isChoosed = false; }

protected:
    explicit Choosable(bool isChoosed) : _isChoosed(isChoosed) {}

private:
    bool _isChoosed;
};

class ITuning : public virtual Inventory::IItem,
                public virtual Economic::IBuyable,
                public virtual Data::IOwnable,
                public virtual Data::IOpenable,
                public virtual IChoosable,
                public virtual IDelayItem {
public:
    virtual TuningType Type() const = 0;
    virtual void Apply() = 0;
};

class IStatsTuningPart : public virtual ITuning {
public:
    virtual float MaxSpeedBonus() const = 0;
    virtual float AccelerationBonus() const = 0;
    virtual float ControlsBonus() const = 0;
    virtual float SubscribersBonus() const = 0;
    virtual std::int32_t NewSubscribers() const = 0;
};

class IIndividualCarPartSettingsNode {
public:
    virtual ~IIndividualCarPartSettingsNode() = default;
    virtual Garage::CarId CarId() const = 0;
    virtual Engine::Vector3 Scale() const = 0;
};

class IVisualTuningPart : public virtual ITuning {
public:
    virtual Halcyra::Enums::ObjectsId DefaultObjectId() const = 0;
    virtual const std::vector<std::shared_ptr<IIndividualCarPartSettingsNode>>& IndividualCarParts()
        const = 0;
    virtual float MaxSpeedBonus() const = 0;
    virtual float AccelerationBonus() const = 0;
    virtual float ControlsBonus() const = 0;
};

class IDriveTypeTuning {
public:
    virtual ~IDriveTypeTuning() = default;
    virtual Garage::DriveType DriveType() const = 0;
};

}  // namespace Boltwick::Tuning
