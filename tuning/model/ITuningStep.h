#pragma once
// The faces of the tuning catalogue's structure: a step offering parts, and a container holding
// the ordered steps of one tuning group.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "garage/model/IOwnable.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Tuning {

class ITuningStep : public virtual IDelayItem, public virtual Data::IOwnable, public virtual Data::IOpenable {
public:
    // A TuningStepId value.
    virtual std::uint16_t Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual TuningType Type() const = 0;
    virtual Engine::Ref<Engine::Sprite> Icon() const = 0;
    // The step's parts, in catalogue order.
    virtual const std::vector<std::shared_ptr<ITuning>>& Tuning() const = 0;
    // Runs its own choosing flow instead of the generic one.
    virtual bool IsCustomImplementation() const = 0;
    // Opened one after another inside the container.
    virtual bool IsOrderDepended() const = 0;
    // May be done again and again.
    virtual bool IsMultiCompletable() const = 0;
    virtual void ExecuteImplementation() = 0;
    virtual void ExecuteCustomImplementation() = 0;
};

class ITuningContainer {
public:
    virtual ~ITuningContainer() = default;
    virtual const std::string& Name() const = 0;
    virtual TuningType Type() const = 0;
    virtual Engine::Ref<Engine::Sprite> Icon() const = 0;
    virtual const std::vector<std::shared_ptr<ITuningStep>>& Steps() const = 0;
    virtual bool IsNotPersistent() const = 0;
    // Appends the step unless the list holds it already.
    virtual void Add(std::shared_ptr<ITuningStep> step) = 0;
    // Removes the step when held.
    virtual void Remove(const std::shared_ptr<ITuningStep>& step) = 0;
    // Every step held is un-owned, then the list is emptied.
    virtual void Clear() = 0;
};

}  // namespace Boltwick::Tuning
