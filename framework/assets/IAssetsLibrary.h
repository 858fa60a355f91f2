#pragma once
// Maps from a 16-bit id to an editor-made asset, so code and backend records can name assets by
// number.
#include <cstdint>

namespace AssetLibraries {

// Marker shared by every asset library.
class IAssetsLibrary {
public:
    virtual ~IAssetsLibrary() = default;
};

template <class T>
class IAssetsLibraryOf : public IAssetsLibrary {
public:
    // Stores asset under id unless the id holds one already.
    virtual void Register(uint16_t id, T* asset) = 0;
    // The asset under id; null when there is none (or it has been destroyed).
    virtual T* Get(uint16_t id) const = 0;
};

}  // namespace AssetLibraries
