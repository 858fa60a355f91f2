/*
 * Steps simple clip playback once per frame and keeps each clip's events sorted by time. An
 * enabled animation puts a raw pointer to itself on a list owned by the engine context, and a
 * player-loop hook walks that list and adds the scaled delta to each playback time. Disabling or
 * destroying the component takes the pointer off again, which keeps the list free of dangling
 * entries. Playback here only tracks time; the clip's events are not fired from this component.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

// With the animators, first of the per-frame models.
constexpr int kAnimationPriority = 10;

struct AnimationList final : ContextPart {
    AnimationList() {
        hook = PlayerLoop::AddHook(
            LoopPhase::Advance,
            [this] {
                // Walks a copy of Refs, so a change to the enabled list during the walk cannot
                // disturb it.
                std::vector<Ref<Animation>> all(enabled.begin(), enabled.end());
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
    ~AnimationList() override { PlayerLoop::RemoveHook(hook); }
    std::vector<Animation*> enabled;
    int hook = 0;
};
AnimationList& S() { return Detail::RenderPieceOf<AnimationList>(Detail::RenderPiece::Animations); }

// An animation may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(Animation* a) {
    auto* s = static_cast<AnimationList*>(Detail::RenderPieceOrNull(Detail::RenderPiece::Animations));
    if (!s) return;
    auto& list = s->enabled;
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
    // upper_bound finds the place after events of equal time: with times 0, 1, 1, 2 a new event at
    // 1 goes in at index 3.
    auto pos = std::upper_bound(events_.begin(), events_.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, std::move(event));
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

Animation::Animation() = default;

Animation::Animation(const Animation& other)
    : Component(other), clip_(other.clip_), playAutomatically_(other.playAutomatically_) {}

Animation::~Animation() { Forget(this); }

void Animation::SetClip(AnimationClip* clip) {
    if (!clip) {
        clip_ = nullptr;
        playing_ = false;
        return;
    }
    // The lock gives null for a clip that no shared_ptr owns; the previous clip then stays in
    // place.
    auto held = std::static_pointer_cast<AnimationClip>(clip->weak_from_this().lock());
    if (!held) {
        Log::Error("[Render] an animation clip must be made with AnimationClip::Create (\"" + Name() + "\")");
        return;
    }
    // Playback time and the playing flag are left alone, so a clip swapped in while playing
    // continues from the old time.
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
    // Written as !(dt > 0) so that a NaN delta is turned away along with zero and negative ones.
    if (!playing_ || !clip_ || !(dt > 0)) return;
    time_ += dt;
    float length = clip_->Length();
    if (time_ < length) return;
    // With length 2, a time of 2.5 wraps to 0.5, or ends at 2 when not looping. A zero length must
    // take the other branch, since fmod by 0 gives NaN.
    if (clip_->IsLooping() && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = length;
    }
}

void Animation::OnEnable() {
    // Leaving first keeps the component from being listed, and so advanced, twice.
    Forget(this);
    S().enabled.push_back(this);
    if (playAutomatically_) Play();
}

void Animation::OnDisable() {
    Forget(this);
    Stop();
}

namespace Detail {
std::unique_ptr<ContextPart> MakeAnimationPiece() { return std::make_unique<AnimationList>(); }
}  // namespace Detail

}  // namespace Engine
