// The notification list as a player sees it: built from the content-making state at the menu's
// start, shown in popup 36 while the menu is in the Notifications state, read through the engine's
// text view, its close buttons clicked by path; the saved list after each change; and a notice
// made after a removal never taking the id of a live one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NotificationsTestScene.h"
#include "career/model/GameVideoEvents.h"
#include "shell/DataNotifications.h"
#include "shell/NotificationsExtensions.h"
#include "shell/NotificationsGameVideosSystem.h"

namespace NotificationsTesting {
namespace {

using namespace Boltwick;
using ContentMaking::DataContentMaking;
using ContentMaking::TimeData;
using Menu::MenuStates;
using Notifications::DataNotifications;
using Notifications::NotificationType;
using Notifications::StorageNotification;

constexpr const char* kPopup = "UICanvas/Popups/NotificationsPopup";
constexpr const char* kCloseEntry = "UICanvas/Popups/NotificationsPopup/Content/NotificationWidget/Content/ButtonIconWidget";

class NotificationList : public NotificationsScene {
protected:
    // The video enters a timed stage: its duration in force and the time done so far.
    void Stage(DataContentMaking::Stage& stage, int index, float duration, float elapsed) {
        const auto& video = videos[static_cast<std::size_t>(index)];
        video->SetTempDuration(duration);
        video->ElapsedTime()->SetValue(elapsed);
        stage.Add(video, std::make_shared<TimeData>());
    }

    static std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> ids;
        const auto& map = Core::Get<DataNotifications>()->Notifications;
        for (int i = 0; i < map.Count(); ++i) ids.push_back(map.Keys()[static_cast<std::size_t>(i)]);
        return ids;
    }
    static std::vector<std::int32_t> SavedIds() {
        std::vector<std::int32_t> ids;
        for (const auto& n : Save::LocalStorage::GameData()->Notifications) ids.push_back(n.Id);
        return ids;
    }
    static bool PopupShown() {
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path == kPopup + std::string("/CloseButton")) return true;
        return false;
    }
};

TEST_F(NotificationList, ThreeVideosInShootingAreListedWithIdsAndLiveProgress) {
    Start([&](DataContentMaking& data) {
        Stage(data.InShooting, 0, 60, 15);
        // 1 h 2 min 5 s left: the label drops the hours.
        Stage(data.InShooting, 1, 3725, 0);
        Stage(data.InShooting, 2, 100, 35);
    });
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(PopupShown());

    Send(Menu::SetMenuStateEvent{MenuStates::Notifications});
    EXPECT_EQ(Visible(),
              "Shooting | My first car restoration | Time left | 0:45 | "
              "Shooting | Rust removal from start to finish | Time left | 2:5 | "
              "Shooting | How to putty a body | Time left | 1:5");
    const auto sliders = Sliders();
    ASSERT_EQ(sliders.size(), 3u);
    EXPECT_EQ(sliders[0].rfind("value=0.25", 0), 0u) << sliders[0];
    EXPECT_EQ(sliders[2].rfind("value=0.35", 0), 0u) << sliders[2];

    // The bar follows the video's elapsed time while the popup is open.
    videos[0]->ElapsedTime()->SetValue(30);
    EXPECT_EQ(Sliders()[0].rfind("value=0.5", 0), 0u) << Sliders()[0];
    EXPECT_NE(Visible().find("My first car restoration | Time left | 0:30"), std::string::npos) << Visible();

    // Any other menu state hides the list.
    Send(Menu::SetMenuStateEvent{MenuStates::Garage});
    EXPECT_FALSE(PopupShown());
}

TEST_F(NotificationList, AClosedEntryLeavesTheListAndTheSaveAndANewNoticeTakesAFreeId) {
    Start([&](DataContentMaking& data) {
        data.ShootedVideosPull.push_back(videos[3]);
        Stage(data.InShooting, 0, 60, 0);
        Stage(data.InShooting, 1, 60, 0);
    });
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3}));
    Send(Menu::SetMenuStateEvent{MenuStates::Notifications});
    EXPECT_EQ(Visible().rfind("Ready for editing | Painting a car at home | ", 0), 0u) << Visible();
    // The list is laid out at the frame's end, as the player sees it.
    loop.Step();
    Click(kCloseEntry);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(SavedIds(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(Visible(),
              "Shooting | My first car restoration | Time left | 1:0 | "
              "Shooting | Rust removal from start to finish | Time left | 1:0")
        << "redrawn while open";

    // Two entries: the count + 1 is 3, which the second shooting holds; the publication takes 4.
    auto* data = Core::Get<DataContentMaking>();
    data->MoneyReward = 250;
    data->SubscribersReward = 31;
    Send(ContentMaking::GameVideoPublishingDoneEvent{videos[4], 30});
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(SavedIds(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(Visible(),
              "Shooting | My first car restoration | Time left | 1:0 | "
              "Shooting | Rust removal from start to finish | Time left | 1:0 | "
              "Video published | Choosing a body kit | Reward | 250 | 31");
    const StorageNotification published = Save::LocalStorage::GameData()->Notifications.back();
    EXPECT_EQ(published, (StorageNotification{4, "Video published", "Choosing a body kit",
                                              NotificationType::GameVideoPublished, 250, 31, 5}));

    // A refresh numbers from 1 again from the content state, which still holds the shot video,
    // and drops the publication.
    Send(ContentMaking::GameVideoListUpdatedEvent{});
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Visible().rfind("Ready for editing | Painting a car at home | ", 0), 0u) << Visible();
    EXPECT_EQ(Visible().find("Video published"), std::string::npos);
}

TEST(NotificationIds, ANewIdIsTheFirstFreeOneFromTheCountPlusOneUpward) {
    const struct {
        std::vector<std::int32_t> inUse;
        std::int32_t next;
    } cases[] = {{{}, 1}, {{1, 2}, 3}, {{2, 3}, 4}, {{3, 4, 5}, 6}, {{2, 3, 5}, 4}, {{7}, 2}};
    for (const auto& c : cases) {
        DataNotifications data;
        for (std::int32_t id : c.inUse)
            data.Notifications.Add(id, std::make_shared<Notifications::Notification>(id, "", ""));
        EXPECT_EQ(Notifications::NotificationsGameVideosSystem::NextId(data), c.next) << ::testing::PrintToString(c.inUse);
    }
}

TEST_F(NotificationList, ThePopupsCloseButtonReturnsToThePreviousMenuState) {
    Start([&](DataContentMaking& data) { data.ShootedVideosPull.push_back(videos[0]); });
    Send(Menu::SetMenuStateEvent{MenuStates::Employers});
    Send(Menu::SetMenuStateEvent{MenuStates::Notifications});
    ASSERT_TRUE(PopupShown());
    Click(std::string(kPopup) + "/CloseButton");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Core::Get<Menu::DataMenuState>()->State.Value(), MenuStates::Employers);
}

TEST_F(NotificationList, RemovingTheLastNoticeLeavesAnEmptySavedList) {
    Start([&](DataContentMaking& data) { Stage(data.InEditing, 2, 45, 10); });
    EXPECT_EQ(SavedIds(), std::vector<std::int32_t>{1});
    Send(Menu::SetMenuStateEvent{MenuStates::Notifications});
    EXPECT_EQ(Visible(), "Editing | How to putty a body");
    Click(kCloseEntry);
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(Save::LocalStorage::GameData()->Notifications.empty());
    EXPECT_TRUE(PopupShown()) << "still in the Notifications state, with nothing listed";
    EXPECT_EQ(Visible(), "");
}

TEST_F(NotificationList, SavedNoticesAreLoadedAndThenReplacedByTheStartsRefresh) {
    const std::vector<StorageNotification> before = {
        StorageNotification{7, "Video published", "old", NotificationType::GameVideoPublished, 10, 2, 3},
        StorageNotification{9, "Hello", "plain", NotificationType::None, 0, 0, 0}};
    auto& saved = Save::LocalStorage::GameData()->Notifications;
    saved = before;
    // What the managing system holds right after waking, before the first frame refreshes.
    std::vector<StorageNotification> loaded;
    Start([&](DataContentMaking& data) {
        const auto& map = Core::Get<DataNotifications>()->Notifications;
        for (int i = 0; i < map.Count(); ++i)
            loaded.push_back(Notifications::NotificationsExtensions::ConvertToStorageNotification(
                map.Values()[static_cast<std::size_t>(i)]));
        Stage(data.InShooting, 5, 60, 0);
    });
    EXPECT_EQ(loaded, before) << "every field survives";
    EXPECT_EQ(Ids(), std::vector<std::int32_t>{1});
    EXPECT_EQ(SavedIds(), std::vector<std::int32_t>{1});
    EXPECT_EQ(saved[0], (StorageNotification{1, "Shooting", "Our logo on the car", NotificationType::GameVideoShooting,
                                             0, 0, 6}));
}

}  // namespace
}  // namespace NotificationsTesting
