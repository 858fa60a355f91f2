#pragma once
// Gathering assets of a type from asset folders belongs to authoring time; in the game there is
// nothing to gather.
#include <string>
#include <vector>

namespace Extensions {

class AssetsExtensions {
public:
    // Always an empty array in the game; sender and the folder paths are not used.
    template <class T, class S>
    static std::vector<T*> GetAllAssetsByType(const S& sender, const std::vector<std::string>& searchInPath) {
        (void)sender;
        (void)searchInPath;
        return {};
    }
};

}  // namespace Extensions
