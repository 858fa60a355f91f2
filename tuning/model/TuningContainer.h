/*
 * Holds one tuning group's description and its shared step list, which readers see through Steps()
 * and owners change through Add, Remove and Clear. Name, type, icon and persistence flag are fixed
 * at construction.
 */
#pragma once
// A tuning group of the backend catalogue with its ordered steps.
#include <memory>
#include <string>
#include <vector>

#include "tuning/model/ITuningStep.h"

namespace Boltwick::Tuning {

class TuningContainer final : public ITuningContainer {
public:
    using StepList = std::vector<std::shared_ptr<ITuningStep>>;

    TuningContainer(std::string name, TuningType type, Engine::Ref<Engine::Sprite> icon, StepList steps,
                    bool isNotPersistent);

    const std::string& Name() const override { return _name; }
    TuningType Type() const override { return _type; }
    Engine::Ref<Engine::Sprite> Icon() const override { return _icon; }
    // Returns the live list, not a copy: Add, Remove or Clear during a loop over it can invalidate
    // the iterators.
    const StepList& Steps() const override { return _steps; }
    bool IsNotPersistent() const override { return _isNotPersistent; }
    void Add(std::shared_ptr<ITuningStep> step) override;
    void Remove(const std::shared_ptr<ITuningStep>& step) override;
    void Clear() override;

private:
    std::string _name;
    TuningType _type;
    Engine::Ref<Engine::Sprite> _icon;
    // Order matters to steps whose IsOrderDepended() is true, so Add appends at the end.
    StepList _steps;
    bool _isNotPersistent;
};

}  // namespace Boltwick::Tuning
