/*
 * Lists the screens by number and converts a name to the id that window events and layers work
 * with.
 */
#pragma once
// The game's screen ids. Every value is used as the framework's 16-bit screen id.
#include <cstdint>

namespace UI {

// Values must be unique and fit 0 to 65535. A layer keeps one screen per id and ignores a second
// registration under it, and ScreenId casts without a check: 65537 would become 1, GarageWindow's
// id. The numbers are written out so that adding or moving a name does not shift the others.
enum class UIIDs : int32_t {
    None = 0,
    GarageWindow = 1,
    GameWindow = 2,
    FreemodeWindow = 3,
    WinWindow = 4,
    TuningWindow = 5,
    SelectTrackWindow = 6,
    UserCurrencyPanel = 7,
    TuningVariantsPopup = 8,
    TuningPartInfoPopup = 9,
    ChooseTrackWindow = 10,
    TrackWindow = 11,
    ChooseGarageWindow = 12,
    EmployersWindow = 13,
    Inventory = 14,
    EquipmentStaffSwitchPanel = 15,
    EquipmentWindow = 16,
    LoginWindow = 17,
    ShopWindow = 18,
    LeaderboardWindow = 19,
    DebugRaceWindow = 20,
    DebugMenuWindow = 21,
    CarShowroomWindow = 22,
    AnotherSessionPopup = 23,
    RegistrationWindow = 24,
    ProfileWindow = 25,
    WheelsWindow = 26,
    PrePaintWindow = 27,
    PaintWindow = 28,
    TutorialTipPanel = 29,
    ItemsPanel = 30,
    SettingsWindow = 31,
    InteractionPanel = 32,
    GameVideosShootingWindow = 33,
    GameVideoEditingWindow = 34,
    GameVideoNotifyPanel = 35,
    NotificationsPopup = 36,
    NotificationPanel = 37,
    InfoNotificationPanel = 38,
    TracksPacksWindow = 39,
    ConfirmPanel = 40,
    OfflinePopup = 41,
    DownPopup = 42,
    ReviewPopup = 43,
    DailyBonusPopup = 44,
};

// The framework's screen id of a game id.
constexpr uint16_t ScreenId(UIIDs id) { return static_cast<uint16_t>(id); }

}  // namespace UI
