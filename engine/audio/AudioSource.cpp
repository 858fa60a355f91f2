/*
 * Plays clips without sound by moving a clock through each source's clip. Enabling a source puts
 * it on a list in the engine context, and a player-loop hook advances the listed sources once per
 * frame. Disabling takes it off the list and stops it. The code also builds the audio part, which
 * holds this list and the listener's settings as separate pieces.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioPart.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Audio is the last of the per-frame models to advance.
constexpr int kAudioPriority = 40;

// The enabled sources, whose clocks advance once per frame.
struct AudioState final : ContextPart {
    AudioState() {
        hook = PlayerLoop::AddHook(
            LoopPhase::Advance,
            [this] {
                // The loop runs over a copy held by Ref, so the list may change meanwhile and a
                // source destroyed on the way reads as null.
                std::vector<Ref<AudioSource>> all(enabled.begin(), enabled.end());
                // Unscaled time keeps the clocks independent of the game's time scale.
                float dt = Time::UnscaledDeltaTime();
                for (auto& ref : all) {
                    AudioSource* s = ref.Get();
                    if (!s || !s->IsActiveAndEnabled()) continue;
                    if (s->gameObject() && s->gameObject()->PendingDestroy()) continue;
                    s->Advance(dt);
                }
            },
            kAudioPriority);
    }
    // The hook captures this state, so it must not stay in the loop after it.
    ~AudioState() override { PlayerLoop::RemoveHook(hook); }
    std::vector<AudioSource*> enabled;
    int hook = 0;
};
AudioState& S() { return Detail::AudioPieceOf<AudioState>(Detail::AudioPiece::Sources); }

// A source may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(AudioSource* s) {
    auto* state = static_cast<AudioState*>(Detail::AudioPieceOrNull(Detail::AudioPiece::Sources));
    if (!state) return;
    auto& list = state->enabled;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

}  // namespace

AudioSource::AudioSource() = default;

// Copies the settings but not the playing, paused or time values. The copy joins the list only
// through its own OnEnable.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

// The list holds raw pointers, so a source must leave it before its memory goes.
AudioSource::~AudioSource() { Forget(this); }

void AudioSource::SetClip(AudioClip* clip) {
    std::shared_ptr<AudioClip> held;
    if (clip) {
        held = std::static_pointer_cast<AudioClip>(clip->weak_from_this().lock());
        if (!held) Log::Error("[Audio] a clip must be made with AudioClip::Create; the source keeps no clip");
    }
    // Setting the same clip again does not interrupt it; a different clip, or none, stops playback
    // and rewinds.
    if (held == clip_) return;
    clip_ = std::move(held);
    playing_ = paused_ = false;
    time_ = 0;
}

void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f; }

void AudioSource::Play() {
    ENGINE_ASSERT_MAIN_THREAD("AudioSource::Play");
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] Play on a disabled audio source or an inactive object (\"" + Name() + "\") does nothing");
        return;
    }
    if (!clip_) return;
    // Also restarts a clip that is already playing or paused.
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

// Leaves playing_ alone, so it cannot start a stopped source.
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = Mathf::Clamp(seconds, 0.0f, clip_->Length());
}

void AudioSource::Advance(float dt) {
    // The negated comparison also turns away a NaN step.
    if (!playing_ || paused_ || !clip_ || !(dt > 0)) return;
    float length = clip_->Length();
    time_ += dt;
    if (time_ < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot: with a length of 2, 1.75 + 0.5 = 2.25 goes on at 0.25. A clip of
        // length 0 cannot loop and ends below.
        time_ = std::fmod(time_, length);
    } else {
        // A finished clip reads as stopped, back at its start.
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::OnEnable() {
    // Leaving first keeps the source from being listed twice, which would advance its clock twice
    // per frame.
    Forget(this);
    S().enabled.push_back(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Forget(this);
    Stop();
}

void AudioSource::OnDestroy() { Stop(); }

namespace Detail {
namespace {

constexpr int kPieces = static_cast<int>(AudioPiece::Count);

using Maker = std::unique_ptr<ContextPart> (*)();
// In AudioPiece order.
constexpr Maker kMakers[kPieces] = {MakeListenerPiece, MakeSourcePiece};

struct AudioPart final : ContextPart {
    AudioPart() {
        // The index is the AudioPiece value, so kMakers must follow the enum's order.
        for (int i = 0; i < kPieces; ++i) pieces[i] = kMakers[i]();
    }
    ~AudioPart() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i].reset();
    }
    void Stop() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i]->Stop();
    }
    std::unique_ptr<ContextPart> pieces[kPieces];
};

}  // namespace

ContextPart* AudioPieceOrNull(AudioPiece piece) {
    auto* part = static_cast<AudioPart*>(PartOrNull(ContextSlot::Audio));
    return part ? part->pieces[static_cast<int>(piece)].get() : nullptr;
}

std::unique_ptr<ContextPart> MakeSourcePiece() { return std::make_unique<AudioState>(); }
std::unique_ptr<ContextPart> MakeAudioPart() { return std::make_unique<AudioPart>(); }

}  // namespace Detail

}  // namespace Engine
