/*
 * Runs a state machine per animator: parameters drive transitions between named states, and the
 * time spent in a state fires the events of its clip. Enabled animators sit on a list owned by the
 * engine context, and one player-loop hook calls Advance on each. Advance tries the transitions
 * first, then moves the state's time, then fires the events the step passed over. Event handlers
 * may play another state, swap the controller or destroy objects, so a counter raised on every
 * such state change lets the event loop notice and stop. Parameter values are kept per animator,
 * while their definitions, the states and the transitions belong to the shared controller.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

// First of the per-frame models, as the frame order asks.
constexpr int kAnimatorPriority = 10;
// A frame spanning more loops than this only fires the events of the first ones.
constexpr int kMaxLoopsPerStep = 1000;

// The enabled animators, advanced once per frame, and the names behind the hashes seen in this
// context (for warnings).
struct AnimatorList final : ContextPart {
    AnimatorList() {
        hook = PlayerLoop::AddHook(
            LoopPhase::Advance,
            [this] {
                // The copy is needed because Advance runs event handlers, which may enable,
                // disable or destroy animators and so change the list being walked. A destroyed
                // one is then skipped through its Ref.
                std::vector<Ref<Animator>> all(enabled.begin(), enabled.end());
                float dt = Time::DeltaTime();
                for (auto& ref : all) {
                    Animator* a = ref.Get();
                    if (!a || !a->IsActiveAndEnabled()) continue;
                    if (a->gameObject() && a->gameObject()->PendingDestroy()) continue;
                    a->Advance(dt);
                }
            },
            kAnimatorPriority);
    }
    ~AnimatorList() override { PlayerLoop::RemoveHook(hook); }
    std::vector<Animator*> enabled;
    int hook = 0;
    // Guards names only; the enabled list is used without a lock.
    std::mutex namesMutex;
    std::unordered_map<int, std::string> names;
};
AnimatorList* SOrNull() {
    return static_cast<AnimatorList*>(Detail::RenderPieceOrNull(Detail::RenderPiece::Animators));
}
AnimatorList& S() { return Detail::RenderPieceOf<AnimatorList>(Detail::RenderPiece::Animators); }

// Falls back to the number, such as "#123", when the name was never hashed in this context.
std::string HashName(int hash) {
    if (AnimatorList* s = SOrNull()) {
        std::lock_guard lock(s->namesMutex);
        if (auto it = s->names.find(hash); it != s->names.end()) return it->second;
    }
    return "#" + std::to_string(hash);
}

// An animator may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(Animator* a) {
    AnimatorList* s = SOrNull();
    if (!s) return;
    auto& list = s->enabled;
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// ---- AnimationEventTarget ----

bool AnimationEventTarget::HandlesAnimationEvent(const std::string& functionName) const {
    for (auto& [name, fn] : handlers_)
        if (name == functionName) return true;
    return false;
}

void AnimationEventTarget::InvokeAnimationEvent(const AnimationEvent& event) {
    // A copy, so that a handler may add or remove handlers without breaking this loop. Every
    // handler registered under the name runs, in list order.
    auto handlers = handlers_;
    for (auto& [name, fn] : handlers)
        if (name == event.functionName) fn(*this, event);
}

// ---- Animator ----

int Animator::StringToHash(const std::string& name) {
    // The hash does not depend on the context; only the name lookup for warnings does. emplace
    // keeps the first name stored for a hash, so a second, different name with the same hash trips
    // the assert.
    const int hash = Detail::NameId(name);
    if (AnimatorList* s = SOrNull()) {
        std::lock_guard lock(s->namesMutex);
        auto [it, added] = s->names.emplace(hash, name);
        ENGINE_ASSERT(added || it->second == name, "two animator names share a hash: rename one");
        (void)it;
        (void)added;
    }
    return hash;
}

Animator::Animator() = default;

// Only the speed and the controller carry over. Going through SetController starts the copy in the
// default state with default parameter values, whatever the source was doing.
Animator::Animator(const Animator& other) : Component(other), speed_(other.speed_) {
    SetController(other.controller_.get());
}

Animator::~Animator() { Forget(this); }

void Animator::SetController(AnimatorController* controller) {
    std::shared_ptr<AnimatorController> held;
    if (controller) {
        // A controller that no shared_ptr owns is refused before anything is changed, so the
        // animator carries on with its present one.
        held = std::static_pointer_cast<AnimatorController>(controller->weak_from_this().lock());
        if (!held) {
            Log::Error("[Animator] a controller must be made with AnimatorController::Create (\"" + Name() + "\")");
            return;
        }
    }
    controller_ = std::move(held);
    // Old values belong to the old controller's parameter order, so they are dropped before the
    // new defaults are filled in.
    values_.clear();
    SyncValues();
    stateName_.clear();
    stateTime_ = 0;
    // Raised even when no state is entered below, so that events still being fired for the old
    // controller stop. Without a default state the name stays empty and Advance does nothing until
    // Play.
    ++epoch_;
    if (!controller_) return;
    if (const AnimatorState* s = controller_->FindState(controller_->DefaultState())) Enter(*s, 0);
}

// Pairs values with parameters by index and appends only what is missing: with 3 values and 5
// parameters, defaults are added for indices 3 and 4. Existing values are not touched. Call it
// before indexing values_ with a parameter index.
void Animator::SyncValues() const {
    if (!controller_) return;
    // Parameters added to the controller at run time join with their defaults.
    const auto& params = controller_->Parameters();
    while (values_.size() < params.size()) {
        const auto& p = params[values_.size()];
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

// The checked lookup behind the setters: a missing controller, an unknown hash or a wrong type
// logs a warning and gives -1. Values are synced before a valid index is returned, so the caller
// can use it on values_ directly.
int Animator::Index(int hash, AnimatorControllerParameterType type, const char* what) const {
    if (!controller_) {
        Log::Warning(std::string("[Animator] ") + what + " on \"" + Name() + "\", which has no controller");
        return -1;
    }
    int index = controller_->FindParameter(hash);
    if (index < 0) {
        Log::Warning(std::string("[Animator] ") + what + ": parameter \"" + HashName(hash) + "\" does not exist on \"" +
                     Name() + "\"");
        return -1;
    }
    const auto& p = controller_->Parameters()[static_cast<size_t>(index)];
    if (p.type != type) {
        Log::Warning(std::string("[Animator] ") + what + ": parameter \"" + p.name + "\" is a " + TypeName(p.type) +
                     ", not a " + TypeName(type));
        return -1;
    }
    SyncValues();
    return index;
}

void Animator::SetTrigger(int hash) {
    int i = Index(hash, AnimatorControllerParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(int hash) {
    int i = Index(hash, AnimatorControllerParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

// Asks without warnings, unlike the setters: an unknown parameter or one of another type reads as
// not set.
bool Animator::IsTriggerSet(int hash) const {
    if (!controller_) return false;
    int i = controller_->FindParameter(hash);
    if (i < 0 || controller_->Parameters()[static_cast<size_t>(i)].type != AnimatorControllerParameterType::Trigger)
        return false;
    SyncValues();
    return values_[static_cast<size_t>(i)].b;
}

void Animator::SetBool(int hash, bool value) {
    int i = Index(hash, AnimatorControllerParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

// The getters neither warn nor check the type; each reads its own field of the value. A trigger
// therefore reads here as its set flag.
bool Animator::GetBool(int hash) const {
    int i = controller_ ? controller_->FindParameter(hash) : -1;
    if (i < 0) return false;
    SyncValues();
    return values_[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(int hash, int value) {
    int i = Index(hash, AnimatorControllerParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(int hash) const {
    int i = controller_ ? controller_->FindParameter(hash) : -1;
    if (i < 0) return 0;
    SyncValues();
    return values_[static_cast<size_t>(i)].i;
}

void Animator::SetFloat(int hash, float value) {
    int i = Index(hash, AnimatorControllerParameterType::Float, "SetFloat");
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(int hash) const {
    int i = controller_ ? controller_->FindParameter(hash) : -1;
    if (i < 0) return 0;
    SyncValues();
    return values_[static_cast<size_t>(i)].f;
}

// Gives a copy of the controller's definitions with their defaults, not this animator's current
// values.
std::vector<AnimatorControllerParameter> Animator::Parameters() const {
    return controller_ ? controller_->Parameters() : std::vector<AnimatorControllerParameter>{};
}

int Animator::ParameterCount() const { return controller_ ? static_cast<int>(controller_->Parameters().size()) : 0; }

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        Log::Warning("[Animator] \"" + Name() + "\" has no state \"" + stateName + "\" to play");
        return;
    }
    Enter(*s, normalizedTime);
}

void Animator::Play(int stateHash, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateHash) : nullptr;
    if (!s) {
        Log::Warning("[Animator] \"" + Name() + "\" has no state \"" + HashName(stateHash) + "\" to play");
        return;
    }
    Enter(*s, normalizedTime);
}

// Turns a fraction of the clip into seconds: 0.5 of a 4 second clip starts at 2. Negative and
// non-finite fractions become 0, those above 1 are kept, and a state without a clip starts at 0.
void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    float length = state.clip ? state.clip->Length() : 0.0f;
    float t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    // Copy the name first: state may live in the controller that a handler is replacing.
    std::string name = state.name;
    stateName_ = std::move(name);
    stateTime_ = static_cast<double>(t) * static_cast<double>(length);
    // Lets the next moving step include events lying exactly at the start time. The raised epoch
    // stops an event loop still running for the state being left, also when the same state is
    // entered again.
    freshState_ = true;
    ++epoch_;
}

AnimationClip* Animator::CurrentClip() const {
    if (!controller_) return nullptr;
    const AnimatorState* s = controller_->FindState(stateName_);
    return s ? s->clip.get() : nullptr;
}

// State time keeps growing past the clip's end, so it is folded here: at 5 seconds in a 2 second
// clip this gives 1 when looping and 2 when not.
float Animator::CurrentClipTime() const {
    AnimationClip* clip = CurrentClip();
    if (!clip || clip->Length() <= 0) return 0;
    double length = clip->Length();
    return static_cast<float>(clip->IsLooping() ? std::fmod(stateTime_, length) : std::min(stateTime_, length));
}

float Animator::NormalizedTime() const {
    AnimationClip* clip = CurrentClip();
    // An empty or zero-length state is over as soon as any time has passed in it.
    if (!clip || clip->Length() <= 0) return stateTime_ > 0 ? 1.0f : 0.0f;
    // Not wrapped: 5 seconds in a 2 second looping clip gives 2.5, so an exit time once reached
    // stays reached.
    return static_cast<float>(stateTime_ / clip->Length());
}

// Needs a controller and synced values, which TryTransitions provides. An unknown parameter fails
// the condition in every mode, IfNot included.
bool Animator::Holds(const AnimatorCondition& c) const {
    int i = controller_->FindParameter(StringToHash(c.parameter));
    if (i < 0) return false;
    const auto& p = controller_->Parameters()[static_cast<size_t>(i)];
    const Value& v = values_[static_cast<size_t>(i)];
    bool isInt = p.type == AnimatorControllerParameterType::Int;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::If: return v.b;
        case AnimatorConditionMode::IfNot: return !v.b;
        case AnimatorConditionMode::Greater: return number > c.threshold;
        case AnimatorConditionMode::Less: return number < c.threshold;
        // For an int parameter the threshold is cut to a whole number, so 2.7 compares as 2;
        // Greater and Less use it uncut.
        case AnimatorConditionMode::Equals: return isInt ? v.i == static_cast<int>(c.threshold) : v.f == c.threshold;
        case AnimatorConditionMode::NotEqual: return isInt ? v.i != static_cast<int>(c.threshold) : v.f != c.threshold;
    }
    return false;
}

// Takes the first transition in list order that passes, and at most one per call. An any-state
// transition may also lead to the current state, which then starts over.
bool Animator::TryTransitions() {
    SyncValues();
    float normalized = NormalizedTime();
    const auto& transitions = controller_->Transitions();
    // Any-state transitions are tested before those of the current state.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : transitions) {
            if (pass == 0 ? !t.from.empty() : t.from != stateName_) continue;
            // With neither an exit time nor a condition there is nothing to wait for, and such a
            // transition is never taken.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); })) continue;
            const AnimatorState* target = controller_->FindState(t.to);
            if (!target) {
                Log::Warning("[Animator] a transition of \"" + controller_->Name() + "\" leads to a missing state \"" +
                             t.to + "\"");
                // The triggers stay set, so a later transition in the list can still use them.
                continue;
            }
            // Triggers are used up only by a transition that is really taken; until then they stay
            // set across frames. Other parameter types keep their values.
            for (const auto& c : t.conditions) {
                int i = controller_->FindParameter(StringToHash(c.parameter));
                if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type ==
                                  AnimatorControllerParameterType::Trigger)
                    values_[static_cast<size_t>(i)].b = false;
            }
            Enter(*target, 0);
            return true;
        }
    return false;
}

// Exit times are judged on the time reached by the previous step. With a 1 second clip, exit time
// 1, speed 1 and steps of 0.4, the state reaches 1.2 on the third call; the fourth switches and
// moves the new state to 0.4 at once.
void Animator::Advance(float dt) {
    if (!controller_ || stateName_.empty() || !(dt > 0)) return;
    TryTransitions();
    // Looked up after the transitions, which may have changed the state name.
    const AnimatorState* state = controller_->FindState(stateName_);
    if (!state) return;
    double step = static_cast<double>(dt) * speed_ * state->speed;
    // At zero or negative speed the time stands still while transitions are still tried. The fresh
    // flag is kept, so start events wait for the first step that moves.
    if (!(step > 0)) return;
    double from = stateTime_;
    stateTime_ += step;
    bool includeStart = freshState_;
    // Cleared before the events fire: a handler that calls Play sets it again, and clearing it
    // afterwards would lose the new state's start events.
    freshState_ = false;
    if (state->clip && !state->clip->Events().empty()) FireEvents(from, stateTime_, includeStart);
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    // Keep the clip alive and its event list fixed while handlers run (they may add events).
    std::shared_ptr<AnimationClip> clip;
    if (const AnimatorState* s = controller_->FindState(stateName_)) clip = s->clip;
    if (!clip) return;
    const std::vector<AnimationEvent> events = clip->Events();
    // A handler that plays a state or sets a controller changes epoch_, and the remaining events
    // of this step are then dropped.
    const uint64_t epoch = epoch_;
    double length = clip->Length();

    // The window leaves out lo and includes hi, so steps 0 to 0.5 and 0.5 to 1 fire an event at
    // 0.5 once, in the first. The inclusive flag adds events exactly at lo. A false result means
    // that firing must stop.
    auto fireWindow = [&](double lo, double hi, bool inclusive) {
        for (const auto& e : events) {
            double t = e.time;
            if ((t > lo || (inclusive && t >= lo)) && t <= hi)
                if (!Dispatch(e) || epoch_ != epoch) return false;
        }
        return true;
    };

    if (length <= 1e-6) {
        // A clip without length fires its events once, when the state begins.
        if (includeStart) fireWindow(-1e30, 1e30, true);
        return;
    }
    if (!clip->IsLooping()) {
        // The state's time runs on after the clip's end, but its events are over.
        if (from >= length) return;
        // Capping at the length means events placed beyond it do not fire.
        fireWindow(from, std::min(to, length), includeStart);
        return;
    }
    // Splits the step into one window per loop. With length 2 and a step from 1.5 to 4.5, loop 0
    // fires above 1.5 up to 2, loop 1 fires 0 to 2, and loop 2 fires 0 to 0.5, both with their
    // start included.
    auto loop = static_cast<int64_t>(std::floor(from / length));
    for (int n = 0; n < kMaxLoopsPerStep; ++n, ++loop) {
        double base = static_cast<double>(loop) * length;
        // A step ending exactly on a loop boundary still enters the new loop and fires its events
        // at 0; the next step starts there with the start left out, so they do not fire twice.
        if (base > to) break;
        double lo = from - base, hi = std::min(to - base, length);
        // Every loop after the first starts over at 0, its start events included.
        bool inclusive = (n == 0 && includeStart) || lo < 0;
        if (!fireWindow(std::max(lo, 0.0), hi, inclusive)) return;
    }
}

// Calls each event target on the animator's object. False tells the caller to fire nothing more,
// because the animator has no object, is destroyed or is no longer active.
bool Animator::Dispatch(const AnimationEvent& event) {
    SceneObject* owner = gameObject();
    if (!owner || IsDestroyed()) return false;
    // Held as Refs because one target's handler may destroy another target before its turn.
    std::vector<Ref<AnimationEventTarget>> targets;
    for (AnimationEventTarget* t : owner->GetComponents<AnimationEventTarget>()) targets.emplace_back(t);
    for (auto& ref : targets) {
        AnimationEventTarget* t = ref.Get();
        if (!t) continue;
        try {
            t->InvokeAnimationEvent(event);
        } catch (...) {
            // A throwing handler is logged and the next target still gets the event.
            LogCallbackException("animation event");
        }
        // Checked after each target, so a handler that disables the animator also keeps the event
        // from the remaining targets.
        if (IsDestroyed() || !IsActiveAndEnabled()) return false;
    }
    return true;
}

// With a controller, parameter values return to their defaults and the default state is entered,
// so triggers set or states played while disabled are lost.
void Animator::OnEnable() {
    Forget(this);
    S().enabled.push_back(this);
    // Enabling again starts over, as a freshly loaded animator would.
    if (controller_) SetController(controller_.get());
}

// State and parameter values are left as they are and can still be read while disabled.
void Animator::OnDisable() { Forget(this); }

namespace Detail {
std::unique_ptr<ContextPart> MakeAnimatorPiece() { return std::make_unique<AnimatorList>(); }
}  // namespace Detail

}  // namespace Engine
