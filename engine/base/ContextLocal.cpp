#include "engine/base/ContextLocal.h"

#include <atomic>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/BaseParts.h"

namespace Engine::Detail {
namespace {

// Every cached lookup of an earlier context, or of a local that ended, becomes stale.
void NewGeneration() { g_localsGeneration.fetch_add(1, std::memory_order_relaxed); }

struct LocalsPart final : ContextPart {
    LocalsPart() { NewGeneration(); }
    std::vector<void*> byKey;
    std::vector<std::pair<int, std::unique_ptr<LocalHolderBase>>> made;  // in creation order

    // Newest first; a destructor that makes another local only adds to the list being emptied.
    void Clear() {
        while (!made.empty()) {
            auto [key, holder] = std::move(made.back());
            made.pop_back();
            byKey[static_cast<size_t>(key)] = nullptr;
            NewGeneration();
            holder.reset();
        }
    }
    void Stop() override { Clear(); }
    ~LocalsPart() override {
        Clear();
        NewGeneration();
    }
};

std::atomic<int> nextKey{0};

LocalsPart& Locals() { return PartOf<LocalsPart>(ContextSlot::Locals); }

}  // namespace

int NextLocalKey() { return nextKey++; }

void* FindLocal(int key) {
    ENGINE_ASSERT_MAIN_THREAD("ContextLocal");
    auto& l = Locals();
    return static_cast<size_t>(key) < l.byKey.size() ? l.byKey[static_cast<size_t>(key)] : nullptr;
}

void* AddLocal(int key, std::unique_ptr<LocalHolderBase> holder, void* value) {
    auto& l = Locals();
    if (static_cast<size_t>(key) >= l.byKey.size()) l.byKey.resize(static_cast<size_t>(key) + 1, nullptr);
    l.byKey[static_cast<size_t>(key)] = value;
    l.made.emplace_back(key, std::move(holder));
    return value;
}

std::unique_ptr<ContextPart> MakeLocalsPart() { return std::make_unique<LocalsPart>(); }

}  // namespace Engine::Detail
