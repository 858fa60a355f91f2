#include "engine/context/Context.h"

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioPart.h"
#include "engine/base/BaseParts.h"
#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/camera/CameraPart.h"
#include "engine/core/CoreParts.h"
#include "engine/navigation/NavigationPart.h"
#include "engine/net/NetPart.h"
#include "engine/physics/PhysicsPart.h"
#include "engine/reactive/ReactivePart.h"
#include "engine/render/RenderParts.h"
#include "engine/services/ServicesPart.h"
#include "engine/storage/StoragePart.h"
#include "engine/tasks/TasksParts.h"
#include "engine/tween/TweenPart.h"
#include "engine/ui/UIPart.h"

namespace Engine {
namespace {

using Maker = std::unique_ptr<ContextPart> (*)();
constexpr int kSlots = static_cast<int>(ContextSlot::Count);

// One maker per slot, in slot order.
constexpr Maker kMakers[kSlots] = {
    Detail::MakeTimePart,      Detail::MakeLogPart,        Detail::MakeClockPart,      Detail::MakeApplicationPart,
    Detail::MakeRandomPart,    Detail::MakeStoragePart,    Detail::MakeAssetsPart,     Detail::MakeTemplatesPart,
    Detail::MakeScenesPart,    Detail::MakeWorldPart,      Detail::MakePlayerLoopPart, Detail::MakeTasksPart,
    Detail::MakeWorkerPoolPart, Detail::MakeReactivePart,  Detail::MakeTweensPart,     Detail::MakeUIPart,
    Detail::MakePhysicsPart,   Detail::MakeNetPart,        Detail::MakeCameraPart,     Detail::MakeAudioPart,
    Detail::MakeRenderPart,    Detail::MakeNavigationPart, Detail::MakeServicesPart,   Detail::MakeLocalsPart,
};

Context* live = nullptr;

}  // namespace

Context::Context() {
    if (live != nullptr) throw std::logic_error("an Engine::Context is already live: end it before making another");
    live = this;
    SetMainThread();
    for (int i = 0; i < kSlots; ++i) {
        parts_[i] = kMakers[i]();
        // Bound at once, so a later part may use the earlier ones while it is built.
        Detail::BindPart(static_cast<ContextSlot>(i), parts_[i].get());
    }
}

Context::~Context() {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Context teardown");
    // The loaded scenes end first, as at the app's quit: their teardown (a final save, a last
    // event) still finds every service, the state above the engine included.
    try {
        parts_[static_cast<int>(ContextSlot::World)]->Stop();
    } catch (...) {
        LogCallbackException("engine context stop");
    }
    for (int i = kSlots - 1; i >= 0; --i) {
        try {
            parts_[i]->Stop();
        } catch (...) {
            LogCallbackException("engine context stop");
        }
    }
    for (int i = kSlots - 1; i >= 0; --i) {
        parts_[i].reset();
        Detail::BindPart(static_cast<ContextSlot>(i), nullptr);
    }
    ClearMainThread();
    live = nullptr;
}

bool Context::IsLive() { return live != nullptr; }

Context& Context::Current() {
    ENGINE_ASSERT(live != nullptr, "no live Engine::Context");
    return *live;
}

}  // namespace Engine
