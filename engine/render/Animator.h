#pragma once
// The animator: runs an animation controller on its object. Headless:
//  - a trigger stays set until a transition consumes it or it is reset;
//  - the current state's clip time advances on scaled time when the player loop advances the
//    animators (transitions are tested first, one per frame);
//  - when the clip time passes an event's time, the handlers of that name registered by the
//    components of the animator's object are called (unknown names are ignored); a looping clip
//    wraps and fires its events on every loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace Engine {

// Mix into a component to receive animation events by function name. Handlers are member
// functions, so copies of the component (Instantiate) receive events on themselves.
class AnimationEventTarget {
public:
    virtual ~AnimationEventTarget() = default;
    // Whether a handler of this name is registered.
    bool HandlesAnimationEvent(const std::string& functionName) const;

protected:
    // Register in the constructor; a name may have several handlers, called in registration order.
    template <class T>
    void RegisterAnimationEvent(std::string functionName, void (T::*handler)());
    template <class T>
    void RegisterAnimationEvent(std::string functionName, void (T::*handler)(const AnimationEvent&));

private:
    friend class Animator;
    using Invoker = std::function<void(AnimationEventTarget&, const AnimationEvent&)>;
    // Calls the handlers of the event's name; exceptions reach the caller.
    void InvokeAnimationEvent(const AnimationEvent& event);
    std::vector<std::pair<std::string, Invoker>> handlers_;
};

// Each time it is enabled it starts over in the default state with default parameters.
class Animator : public Component {
public:
    // A stable int per name, never 0: a hash of the name, so the same name gives the same hash in
    // every context (hashes cached in statics stay right). Distinct names in use get distinct
    // hashes; a clash fails a contract check. Safe on any thread.
    static int StringToHash(const std::string& name);

    Animator();
    // A copy uses the same controller and starts afresh in its default state.
    Animator(const Animator& other);
    ~Animator() override;

    AnimatorController* Controller() const { return controller_.get(); }
    // Installs a controller (null removes it): parameters take their defaults and the animator
    // restarts in the default state. A controller not owned by a shared_ptr is refused with an
    // error line.
    void SetController(AnimatorController* controller);

    // Unknown names and parameters of another type log a warning and change nothing.
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    // Whether a trigger is set now (false for unknown names).
    bool IsTriggerSet(int hash) const;
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    // The controller's parameters with their types, in order; empty without a controller.
    std::vector<AnimatorControllerParameter> Parameters() const;
    int ParameterCount() const;

    // Enters the state from normalizedTime (0..1 of its clip). An unknown state logs a warning.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void Play(int stateHash, float normalizedTime = 0);
    // Empty without a controller or state.
    const std::string& CurrentStateName() const { return stateName_; }
    bool IsInState(const std::string& name) const { return stateName_ == name; }
    AnimationClip* CurrentClip() const;
    // Seconds into the current clip (wrapped for looping clips).
    float CurrentClipTime() const;
    // Time in the state over the clip's length; keeps counting past 1 across loops.
    float NormalizedTime() const;

    // Multiplies every state's speed; 1 by default.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Tests transitions, then advances by dt seconds and fires events; the player loop calls it
    // with the scaled delta. A dt of 0 (time scale 0) changes nothing, transitions included.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int Index(int hash, AnimatorControllerParameterType type, const char* what) const;
    void SyncValues() const;
    void Enter(const AnimatorState& state, float normalizedTime);
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransitions();
    void FireEvents(double from, double to, bool includeStart);
    bool Dispatch(const AnimationEvent& event);

    std::shared_ptr<AnimatorController> controller_;
    mutable std::vector<Value> values_;
    std::string stateName_;
    // Seconds in the current state (speed applied), not wrapped.
    double stateTime_ = 0;
    bool freshState_ = false;
    // Counts state entries, so events stop firing once a handler changed the state.
    uint64_t epoch_ = 0;
    float speed_ = 1.0f;
};

template <class T>
void AnimationEventTarget::RegisterAnimationEvent(std::string functionName, void (T::*handler)()) {
    handlers_.emplace_back(std::move(functionName), [handler](AnimationEventTarget& self, const AnimationEvent&) {
        if (auto* t = dynamic_cast<T*>(&self)) (t->*handler)();
    });
}

template <class T>
void AnimationEventTarget::RegisterAnimationEvent(std::string functionName, void (T::*handler)(const AnimationEvent&)) {
    handlers_.emplace_back(std::move(functionName), [handler](AnimationEventTarget& self, const AnimationEvent& e) {
        if (auto* t = dynamic_cast<T*>(&self)) (t->*handler)(e);
    });
}

}  // namespace Engine
