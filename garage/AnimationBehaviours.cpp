/*
 * Drives an entity's animator from events on its bus. One behaviour turns AI states into triggers
 * and another swaps the controller. Two more prepare data from the controller in use: end events
 * on its clips, and a list of its trigger hashes kept in DataAnimationSequencing. The last one
 * answers each ended animation by firing a random trigger from that list, so the list has to be
 * built first. Both Generate methods read the animator as it stands and therefore have to run
 * after a new controller is set.
 */
#include "garage/AnimationBehaviours.h"

#include <algorithm>
#include <string>

#include "engine/base/Random.h"
#include "engine/render/Animation.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/entities/IEntity.h"

namespace Boltwick::Animation {

namespace {

// Null for missing data as well as for an empty reference, so one check covers both.
Engine::Animator* AnimatorOf(const DataAnimator* data) { return data != nullptr ? data->Value.Get() : nullptr; }

// Linking to a null entity resets the cached pointers to null, which the handlers then treat as
// nothing to do.
template <class T>
T* Fetch(Halcyra::Entities::IEntity* entity) {
    return entity != nullptr ? entity->Get<T>() : nullptr;
}

}  // namespace

// ---- AnimationDirectorBehaviour ----

void AnimationDirectorBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _animator = Fetch<DataAnimator>(entity);
    _state = Fetch<AI::DataAIState>(entity);
}

void AnimationDirectorBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<AI::AIStateSetEvent>(this);
}

void AnimationDirectorBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<AI::AIStateSetEvent>(this);
}

// The event's own value is ignored and the state is read from DataAIState, so
// AIStatesManagingBehaviour must have handled the same event already; otherwise the trigger of the
// previous state would be set.
void AnimationDirectorBehaviour::handleCallback(AI::AIStateSetEvent) {
    // Hashed once, on the first call, and shared by all instances.
    static const int kAction = Engine::Animator::StringToHash("Action");
    static const int kWalking = Engine::Animator::StringToHash("Walking");
    static const int kIdle = Engine::Animator::StringToHash("Idle");
    static const int kRandom = Engine::Animator::StringToHash("Random");
    Engine::Animator* animator = AnimatorOf(_animator);
    if (animator == nullptr) return;
    // All three are cleared so that a trigger left over from an earlier state can't compete with
    // the new one. When Move is followed at once by Idle because no target was found, Walking is
    // reset here and only Idle remains set.
    animator->ResetTrigger(kAction);
    animator->ResetTrigger(kWalking);
    animator->ResetTrigger(kIdle);
    // An entity without state data is animated as Idle.
    const AI::AIStates state = _state != nullptr ? _state->Value : AI::AIStates::Idle;
    if (state == AI::AIStates::Move) {
        animator->SetTrigger(kWalking);
    } else if (state == AI::AIStates::Action) {
        // Chosen before the trigger is set, so that the value is in place when the Action
        // transition is taken.
        animator->SetInteger(kRandom, Engine::Random::Range(0, 3));
        animator->SetTrigger(kAction);
    } else {
        animator->SetTrigger(kIdle);
    }
}

// ---- AnimationControllerBehaviour ----

void AnimationControllerBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _animator = Fetch<DataAnimator>(entity);
}

void AnimationControllerBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<SetAnimationControllerEvent>(this);
}

void AnimationControllerBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<SetAnimationControllerEvent>(this);
}

void AnimationControllerBehaviour::handleCallback(SetAnimationControllerEvent event) {
    if (Engine::Animator* animator = AnimatorOf(_animator)) animator->SetController(event.Value.Get());
}

// ---- AnimationGenerateEndEventsBehaviour ----

void AnimationGenerateEndEventsBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _animator = Fetch<DataAnimator>(entity);
}

void AnimationGenerateEndEventsBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<SetAnimationControllerEvent>(this);
}

void AnimationGenerateEndEventsBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<SetAnimationControllerEvent>(this);
}

// Makes the clips of the current controller report their own end. The events are added to the
// clips themselves, not to the animator, so they are still there when the same clip is met again.
void AnimationGenerateEndEventsBehaviour::Generate() {
    Engine::Animator* animator = AnimatorOf(_animator);
    Engine::AnimatorController* controller = animator != nullptr ? animator->Controller() : nullptr;
    if (controller == nullptr) return;
    for (Engine::AnimationClip* clip : controller->AnimationClips()) {
        // A looping clip has no end to report.
        if (clip == nullptr || clip->IsLooping()) continue;
        const auto& events = clip->Events();
        // Keeps repeated runs from adding a second end event, which would report one ending twice.
        const bool reported = std::any_of(events.begin(), events.end(), [](const Engine::AnimationEvent& e) {
            return e.functionName == kAnimationEndFunction;
        });
        // The event sits slightly before the end of the clip; for a clip shorter than the lead the
        // difference would be negative, so it is held at 0, the start.
        if (!reported) clip->AddEvent({std::max(0.0f, clip->Length() - kAnimationEndLead), kAnimationEndFunction});
    }
}

// ---- AnimationSequencingGenerateTriggersCachesBehaviour ----

void AnimationSequencingGenerateTriggersCachesBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _animator = Fetch<DataAnimator>(entity);
    _sequencing = Fetch<DataAnimationSequencing>(entity);
}

void AnimationSequencingGenerateTriggersCachesBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<SetAnimationControllerEvent>(this);
}

void AnimationSequencingGenerateTriggersCachesBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<SetAnimationControllerEvent>(this);
}

void AnimationSequencingGenerateTriggersCachesBehaviour::Generate() {
    Engine::Animator* animator = AnimatorOf(_animator);
    // Returning before the clear keeps the earlier list when there is no animator to read a new
    // one from.
    if (animator == nullptr || _sequencing == nullptr) return;
    // Hashes of a former controller must not linger, or AnimationSequencingBehaviour could draw a
    // trigger the current one doesn't have.
    _sequencing->TriggersHashes.clear();
    // Only triggers are kept, since the hashes are later handed to SetTrigger; other parameter
    // types would be wrong there.
    for (const auto& parameter : animator->Parameters())
        if (parameter.type == Engine::AnimatorControllerParameterType::Trigger)
            _sequencing->TriggersHashes.push_back(parameter.nameHash);
}

// ---- AnimationSequencingBehaviour ----

void AnimationSequencingBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _animator = Fetch<DataAnimator>(entity);
    _sequencing = Fetch<DataAnimationSequencing>(entity);
}

void AnimationSequencingBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<AnimationEndedEvent>(this);
}

void AnimationSequencingBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<AnimationEndedEvent>(this);
}

void AnimationSequencingBehaviour::handleCallback(AnimationEndedEvent) {
    if (_sequencing == nullptr) return;
    // The previous hash is passed along to avoid playing the same trigger twice in a row: with
    // hashes 11 and 22 and 11 played last, 22 is drawn, then 11 again.
    const int hash = Halcyra::Extensions::CollectionsExtensions::GetRandomElement(_sequencing->TriggersHashes,
                                                                                    _sequencing->PreviousTriggerHash);
    Engine::Animator* animator = AnimatorOf(_animator);
    // No triggers draw 0, which names no parameter.
    if (animator != nullptr && hash != 0) animator->SetTrigger(hash);
    // Stored even if nothing was fired. After an empty list it becomes 0, so the next draw from a
    // refilled list has no real trigger to avoid.
    _sequencing->PreviousTriggerHash = hash;
}

}  // namespace Boltwick::Animation
