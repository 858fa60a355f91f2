#pragma once
// Quality levels: three presets, 0 (lowest) to 2 (highest). Headless a level is only its index,
// its name and the settings it stands for.
#include <string>
#include <vector>

namespace Engine {

class QualitySettings {
public:
    // "Low", "Medium", "High".
    static std::vector<std::string> Names();
    // 2 until set.
    static int GetQualityLevel();
    // An index above the last is taken as the last, one below 0 as 0. applyExpensiveChanges is
    // accepted for the platform's sake; headless every change applies at once.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
};

}  // namespace Engine
