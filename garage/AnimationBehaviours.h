#pragma once
// The garage characters' animation behaviours, listening on their entity's own bus:
//  - AnimationDirectorBehaviour: the director's triggers follow its AI state
//  - AnimationControllerBehaviour: installs the controller of the character's place
//  - AnimationGenerateEndEventsBehaviour: every clip that ends calls "HandleAnimationEnd" just
//    before its end
//  - AnimationSequencingGenerateTriggersCachesBehaviour: the employee's trigger list
//  - AnimationSequencingBehaviour: after each clip an employee plays another of its triggers
#include "framework/core/LifeCycle.h"
#include "framework/entities/Behaviour.h"
#include "framework/events/IListen.h"
#include "garage/AIData.h"
#include "garage/AIEvents.h"
#include "garage/AnimationData.h"
#include "garage/AnimationEvents.h"

namespace Boltwick::Animation {

// The animation-event function that reports a clip's end.
inline constexpr const char* kAnimationEndFunction = "HandleAnimationEnd";
// How long before its end a clip reports it.
inline constexpr float kAnimationEndLead = 0.1f;

class AnimationDirectorBehaviour : public Halcyra::Behaviours::Behaviour, public Halcyra::IListen<AI::AIStateSetEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    // Resets "Action", "Walking" and "Idle", then by the stored state: Move sets "Walking";
    // Action sets "Random" to 0, 1 or 2 and then "Action"; anything else sets "Idle".
    void handleCallback(AI::AIStateSetEvent event) override;

private:
    DataAnimator* _animator = nullptr;
    AI::DataAIState* _state = nullptr;
};

class AnimationControllerBehaviour : public Halcyra::Behaviours::Behaviour,
                                     public Halcyra::IListen<SetAnimationControllerEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(SetAnimationControllerEvent event) override;

private:
    DataAnimator* _animator = nullptr;
};

class AnimationGenerateEndEventsBehaviour : public Halcyra::Behaviours::Behaviour,
                                            public Halcyra::IStart,
                                            public Halcyra::IListen<SetAnimationControllerEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    void OnStart() override { Generate(); }
    void handleCallback(SetAnimationControllerEvent) override { Generate(); }
    // Each clip of the animator's controller that does not loop and has no "HandleAnimationEnd"
    // event gets one 0.1 s before its end (at 0 for a shorter clip). Clips are shared assets, so
    // this happens once per clip.
    void Generate();

private:
    DataAnimator* _animator = nullptr;
};

class AnimationSequencingGenerateTriggersCachesBehaviour : public Halcyra::Behaviours::Behaviour,
                                                           public Halcyra::IStart,
                                                           public Halcyra::IListen<SetAnimationControllerEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    void OnStart() override { Generate(); }
    void handleCallback(SetAnimationControllerEvent) override { Generate(); }
    void Generate();

private:
    DataAnimator* _animator = nullptr;
    DataAnimationSequencing* _sequencing = nullptr;
};

class AnimationSequencingBehaviour : public Halcyra::Behaviours::Behaviour, public Halcyra::IListen<AnimationEndedEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    // A trigger other than the previous one (the only one when there is one), set and kept.
    void handleCallback(AnimationEndedEvent event) override;

private:
    DataAnimator* _animator = nullptr;
    DataAnimationSequencing* _sequencing = nullptr;
};

}  // namespace Boltwick::Animation
