#pragma once
// Tuning steps of the backend catalogue: a plain step, the paint step (its own choosing flow) and
// the drive-type step. Built once per process by the catalogue loader and shared by reference.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tuning/model/ITuningStep.h"

namespace Boltwick::Tuning {

class TuningStep : public ITuningStep, public Data::Ownable, public Data::Openable, public DelayItem {
public:
    using Parts = std::vector<std::shared_ptr<ITuning>>;

    // Stores each value; the step starts open when it is open by default, with no time done.
    TuningStep(std::uint16_t id, std::string name, TuningType type, Engine::Ref<Engine::Sprite> icon,
               bool isOpenByDefault, float duration, Parts tuning, bool isMultiCompletable,
               bool isOrderDepended, bool isOwned);

    // ITuningStep
    std::uint16_t Id() const override { return _id; }
    const std::string& Name() const override { return _name; }
    TuningType Type() const override { return _type; }
    Engine::Ref<Engine::Sprite> Icon() const override { return _icon; }
    const Parts& Tuning() const override { return _tuning; }
    bool IsCustomImplementation() const override { return false; }
    bool IsOrderDepended() const override { return _isOrderDepended; }
    bool IsMultiCompletable() const override { return _isMultiCompletable; }
    void ExecuteImplementation() override {}
    void ExecuteCustomImplementation() override {}
    // A step's catalogue duration may be changed.
    void SetDuration(float value) { SetDurationValue(value); }

private:
    std::uint16_t _id;
    std::string _name;
    TuningType _type;
    Engine::Ref<Engine::Sprite> _icon;
    Parts _tuning;
    bool _isOrderDepended;
    bool _isMultiCompletable;
};

// The paint step runs its own choosing flow.
class PaintStep final : public TuningStep {
public:
    using TuningStep::TuningStep;

    bool IsCustomImplementation() const override { return true; }
};

class DriveTypeStep final : public TuningStep {
public:
    using TuningStep::TuningStep;
};

}  // namespace Boltwick::Tuning
