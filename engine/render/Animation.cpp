#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct AnimationList {
    std::vector<Animation*> enabled;
    bool hooked = false;
};
AnimationList& S() {
    static auto* s = new AnimationList();
    return *s;
}

// With the animators, first of the per-frame models.
constexpr int kAnimationPriority = 10;

void EnsureHooked() {
    if (S().hooked) return;
    S().hooked = true;
    PlayerLoop::AddHook(
        LoopPhase::Advance,
        [] {
            std::vector<Ref<Animation>> all(S().enabled.begin(), S().enabled.end());
            float dt = Time::DeltaTime();
            for (auto& ref : all) {
                Animation* a = ref.Get();
                if (!a || !a->IsActiveAndEnabled()) continue;
                if (a->gameObject() && a->gameObject()->PendingDestroy()) continue;
                a->Advance(dt);
            }
        },
        kAnimationPriority);
}

void Forget(Animation* a) {
    auto& list = S().enabled;
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop) : Object(std::move(name)), loop_(loop) {
    SetLength(lengthSeconds);
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float lengthSeconds, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), lengthSeconds, loop);
}

void AnimationClip::SetLength(float seconds) { length_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

void AnimationClip::AddEvent(AnimationEvent event) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, std::move(event));
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

Animation::Animation() { EnsureHooked(); }

Animation::Animation(const Animation& other)
    : Component(other), clip_(other.clip_), playAutomatically_(other.playAutomatically_) {
    EnsureHooked();
}

Animation::~Animation() { Forget(this); }

void Animation::SetClip(AnimationClip* clip) {
    if (!clip) {
        clip_ = nullptr;
        playing_ = false;
        return;
    }
    auto held = std::static_pointer_cast<AnimationClip>(clip->weak_from_this().lock());
    if (!held) {
        Log::Error("[Render] an animation clip must be made with AnimationClip::Create (\"" + Name() + "\")");
        return;
    }
    clip_ = std::move(held);
}

bool Animation::Play() {
    if (!clip_) return false;
    playing_ = true;
    time_ = 0;
    return true;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0;
}

void Animation::Advance(float dt) {
    if (!playing_ || !clip_ || !(dt > 0)) return;
    time_ += dt;
    float length = clip_->Length();
    if (time_ < length) return;
    if (clip_->IsLooping() && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = length;
    }
}

void Animation::OnEnable() {
    Forget(this);
    S().enabled.push_back(this);
    if (playAutomatically_) Play();
}

void Animation::OnDisable() {
    Forget(this);
    Stop();
}

}  // namespace Engine
