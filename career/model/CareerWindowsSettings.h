#pragma once
// What opens the career's windows: the employees (screen 13), the shop (screen 18) and the
// leaderboard (screen 19). The menu's screen controller builds them from the scene's Core.
#include <functional>
#include <memory>
#include <vector>

#include "career/model/Employer.h"
#include "career/model/LeaderboardData.h"
#include "garage/model/IBuyable.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Career {

class EmployersWindowSetting : public Halcyra::UI::WindowSettings {
public:
    std::vector<std::shared_ptr<IEmployer>> Employers;
    // Run by the window's back button; may be empty.
    std::function<void()> BackAction;
};

class ShopWindowSettings : public Halcyra::UI::WindowSettings {
public:
    std::vector<std::shared_ptr<Economic::IBuyable>> Products;
    // Run by the window's back button; may be empty.
    std::function<void()> BackAction;
};

class LeaderboardWindowSetting : public Halcyra::UI::WindowSettings {
public:
    std::vector<LeaderboardRecord> WeekRecords;
    std::vector<LeaderboardRecord> GlobalRecords;
    // Run by the window's back button; may be empty.
    std::function<void()> BackAction;
};

}  // namespace Boltwick::Career
