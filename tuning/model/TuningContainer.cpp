/*
 * Keeps a group's steps in insertion order and edits the list by pointer identity. The constructor
 * takes its list as given, without looking for duplicates.
 */
#include "tuning/model/TuningContainer.h"

#include <algorithm>
#include <utility>

namespace Boltwick::Tuning {

TuningContainer::TuningContainer(std::string name, TuningType type, Engine::Ref<Engine::Sprite> icon,
                                 StepList steps, bool isNotPersistent)
    : _name(std::move(name)),
      _type(type),
      _icon(std::move(icon)),
      _steps(std::move(steps)),
      _isNotPersistent(isNotPersistent) {}

void TuningContainer::Add(std::shared_ptr<ITuningStep> step) {
    // Compares pointers, not ids: two step objects with the same Id() are both kept.
    if (std::find(_steps.begin(), _steps.end(), step) == _steps.end()) _steps.push_back(std::move(step));
}

void TuningContainer::Remove(const std::shared_ptr<ITuningStep>& step) {
    const auto found = std::find(_steps.begin(), _steps.end(), step);
    if (found != _steps.end()) _steps.erase(found);
}

// Unlike Remove, which leaves the step's ownership alone, this changes steps that others may still
// hold.
void TuningContainer::Clear() {
    for (const auto& step : _steps)
        if (step != nullptr) step->UnOwn();
    _steps.clear();
}

}  // namespace Boltwick::Tuning
