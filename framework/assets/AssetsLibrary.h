#pragma once
// The generic asset library: the first asset registered under an id stays. The engine owns the
// assets; the library only refers to them.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"
#include "framework/assets/IAssetsLibrary.h"

namespace AssetLibraries {

// Shared with whoever caches it, who may hold it weakly.
template <class T>
class AssetsLibrary final : public IAssetsLibraryOf<T>, public std::enable_shared_from_this<AssetsLibrary<T>> {
public:
    AssetsLibrary() = default;

    void Register(uint16_t id, T* asset) override { _assets.try_emplace(id, Engine::Ref<T>(asset)); }
    T* Get(uint16_t id) const override {
        auto found = _assets.find(id);
        return found == _assets.end() ? nullptr : found->second.Get();
    }

private:
    std::unordered_map<uint16_t, Engine::Ref<T>> _assets;
};

}  // namespace AssetLibraries
