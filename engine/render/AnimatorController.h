#pragma once
// Animation controllers: parameters (in order), states with their clips, and transitions from a
// state or from any state, on triggers, conditions or the clip's end. The first state added is the
// default state. Controllers are assets shared by every animator that uses them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// A parameter with its type and default value.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // Animator::StringToHash(name).
    int nameHash = 0;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; the others compare an int or float with the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    // The condition "this trigger is set"; a transition that fires consumes it.
    static AnimatorCondition Trigger(std::string name) { return {AnimatorConditionMode::If, std::move(name), 0}; }
};

// A state: its clip (may be null) and a speed factor.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

// A transition from one state (or any) to another.
struct AnimatorTransition {
    // Empty: from any state.
    std::string from;
    std::string to;
    // All must hold. A transition with neither conditions nor an exit time never fires.
    std::vector<AnimatorCondition> conditions;
    // When set, the transition waits until the state's normalised time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string name = "AnimatorController") : Object(std::move(name)) {}
    // Controllers must be owned by a shared_ptr for animators and Refs to hold them.
    static std::shared_ptr<AnimatorController> Create(std::string name);

    // A repeated name is refused with an error line; returns false then.
    bool AddParameter(std::string name, AnimatorControllerParameterType type);
    bool AddParameter(AnimatorControllerParameter parameter);
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    // The index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;

    // A repeated state name is refused with an error line. The clip may be null (an empty state).
    bool AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    const std::vector<AnimatorState>& States() const { return states_; }
    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* FindState(int nameHash) const;
    // The first state added unless set; an unknown name is refused with an error line.
    const std::string& DefaultState() const { return defaultState_; }
    bool SetDefaultState(const std::string& name);

    void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }
    void AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
        AddTransition({std::move(from), std::move(to), std::move(conditions), false, 1.0f});
    }
    void AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions) {
        AddTransition({"", std::move(to), std::move(conditions), false, 1.0f});
    }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

    // The distinct clips of the states, in state order.
    std::vector<AnimationClip*> AnimationClips() const;

private:
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace Engine
