/*
 * Queues instantiate requests and completes them on later frames. InstantiateAsync adds to the
 * pending list; an early-frame hook calls ProcessOperations, which ages the entries, builds the
 * objects that are due and finishes their operations. The ids of the objects built are remembered,
 * so that Release destroys only what the loader made.
 */
#include "engine/render/AssetLoader.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

struct Pending {
    std::shared_ptr<InstantiateOperation> op;
    int64_t startFrame;
    float delay;
    double elapsed = 0;
};
struct LoaderState final : ContextPart {
    LoaderState() {
        // Unscaled time keeps loads progressing while the time scale is 0.
        hook = PlayerLoop::AddHook(LoopPhase::EarlyFrame,
                                   [] { AssetLoader::ProcessOperations(Time::UnscaledDeltaTime()); });
    }
    ~LoaderState() override { PlayerLoop::RemoveHook(hook); }
    // Loads in flight are dropped without completing.
    void Stop() override { pending.clear(); }
    std::vector<Pending> pending;
    std::unordered_set<int32_t> made;
    std::map<std::string, float> delays;
    std::set<std::string> failures;
    int hook = 0;
};
LoaderState& L() { return Detail::RenderPieceOf<LoaderState>(Detail::RenderPiece::Loader); }

}  // namespace

// On a finished operation fn runs inside this call, and what it throws is logged instead of
// reaching the caller.
void InstantiateOperation::OnCompleted(std::function<void(InstantiateOperation&)> fn) {
    if (!fn) return;
    if (!done_) {
        completed_.Add(std::move(fn));
        return;
    }
    try {
        fn(*this);
    } catch (...) {
        LogCallbackException("load completion");
    }
}

std::shared_ptr<InstantiateOperation> AssetLoader::InstantiateAsync(const std::string& key) {
    ENGINE_ASSERT_MAIN_THREAD("AssetLoader::InstantiateAsync");
    auto op = std::make_shared<InstantiateOperation>();
    op->key_ = key;
    auto delay = L().delays.find(key);
    // The delay is copied into the request, so a later SetDelay does not affect loads already
    // pending.
    L().pending.push_back({op, Time::FrameCount(), delay == L().delays.end() ? 0.0f : delay->second});
    return op;
}

void AssetLoader::ProcessOperations(float unscaledDelta) {
    ENGINE_ASSERT_MAIN_THREAD("AssetLoader::ProcessOperations");
    auto& l = L();
    int64_t frame = Time::FrameCount();
    // Due operations are moved out of the list before any completes, because a completion handler
    // may call InstantiateAsync, and that push would invalidate the iterators of the loop below.
    std::vector<std::shared_ptr<InstantiateOperation>> due;
    for (auto it = l.pending.begin(); it != l.pending.end();) {
        // Requests made this frame wait at least until the next one.
        if (it->startFrame >= frame) {
            ++it;
            continue;
        }
        it->elapsed += unscaledDelta;
        // The small tolerance absorbs rounding in the summed deltas. With a delay of 0.05 and
        // frames of 0.02, elapsed goes 0.02, 0.04, 0.06, so the load is due on the third frame
        // after the request.
        if (it->elapsed + 1e-9 >= it->delay) {
            due.push_back(it->op);
            it = l.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : due) {
        // Failures are looked up at completion, so SetFailure also affects loads already pending.
        if (l.failures.count(op->key_)) {
            Log::Warning("[Assets] loading \"" + op->key_ + "\" failed");
        } else if (!Templates::Has(op->key_)) {
            Log::Error("[Assets] there is no loadable asset \"" + op->key_ + "\"");
        } else if (SceneObject* source = Templates::Get(op->key_)) {
            Ref<SceneObject> made = Instantiate(source, nullptr);
            if (made) {
                l.made.insert(made->GetInstanceID());
                op->result_ = made;
            }
        }
        // Reached on failure too, with result_ left null. done_ is set before the handlers run, so
        // an OnCompleted made inside one runs at once instead of joining a signal that is about to
        // be cleared. Awaiters get their result after the handlers.
        op->done_ = true;
        op->completed_.Raise(*op);
        op->completed_.RemoveAll();
        op->completion_.SetResult(op->result_);
    }
}

bool AssetLoader::Release(SceneObject* obj) {
    ENGINE_ASSERT_MAIN_THREAD("AssetLoader::Release");
    if (!IsAlive(obj)) return false;
    auto& made = L().made;
    auto it = made.find(obj->GetInstanceID());
    if (it == made.end()) return false;
    // Forgetting the id before the destroy makes a second Release answer false even if the object
    // still counts as alive.
    made.erase(it);
    Object::Destroy(obj);
    return true;
}

bool AssetLoader::IsLoaderInstance(const SceneObject* obj) {
    return IsAlive(obj) && L().made.count(obj->GetInstanceID()) != 0;
}

int AssetLoader::PendingCount() { return static_cast<int>(L().pending.size()); }

void AssetLoader::SetDelay(const std::string& key, float seconds) {
    ENGINE_ASSERT_MAIN_THREAD("AssetLoader::SetDelay");
    // Negative and NaN values fail the comparison and become 0.
    L().delays[key] = seconds > 0 ? seconds : 0.0f;
}

void AssetLoader::SetFailure(const std::string& key, bool fail) {
    ENGINE_ASSERT_MAIN_THREAD("AssetLoader::SetFailure");
    if (fail)
        L().failures.insert(key);
    else
        L().failures.erase(key);
}

namespace Detail {
std::unique_ptr<ContextPart> MakeLoaderPiece() { return std::make_unique<LoaderState>(); }
}  // namespace Detail

}  // namespace Engine
