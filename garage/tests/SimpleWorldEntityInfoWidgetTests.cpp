// The simple world widget through the engine's camera and the Core's late tick: where it stands,
// how it fades and when it can be clicked, as the walking player comes and goes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Sprite.h"
#include "garage/SimpleWorldEntityInfoWidget.h"
#include "garage/tests/WorldWidgetFixture.h"

namespace {

using Boltwick::UI::SimpleInfoWidgetSettings;
using Boltwick::UI::SimpleWorldEntityInfoWidget;
using Engine::Vector3;
using GarageTesting::Near;

// Each test starts with one widget that has already been through a frame unbound. The tests then
// follow the same order: fill the settings, Bind, step the loop once where the late tick has to
// act, and read the widget's parts.
class SimpleWorldEntityInfoWidgetTest : public GarageTesting::WorldWidgetTest {
protected:
    void SetUp() override {
        WorldWidgetTest::SetUp();
        widget = Widget<SimpleWorldEntityInfoWidget>();
        loop.Step();
    }

    // Gives settings for a shown widget over a newly made entity at target. Fields not set here
    // keep their defaults, so a test changes only what it is about. A null player is allowed.
    SimpleInfoWidgetSettings Settings(Vector3 target, Engine::Transform* player) {
        SimpleInfoWidgetSettings settings;
        settings.Entity = Entity("Lifter", target);
        settings.MainCanvas = canvas;
        settings.PlayerTransform = player;
        settings.IsShow = true;
        return settings;
    }

    SimpleWorldEntityInfoWidget* widget = nullptr;
};

TEST_F(SimpleWorldEntityInfoWidgetTest, FadesWithThePlayersDistanceAndIsClickableWithinThreeMetres) {
    // The bound on clicking is inclusive: 3 m is clickable, 4 m is not. At 10 m the widget is
    // still faintly visible at 0.1. The last row comes after that one to show that the same widget
    // returns to full alpha.
    const struct {
        float distance;
        float alpha;
        bool clickable;
    } cases[] = {{2, 1.0f, true}, {3, 2.0f / 3.0f, true}, {4, 0.25f, false}, {10, 0.1f, false}, {0.5f, 1.0f, true}};
    // Player and target differ in x only, so the row's x is the whole distance.
    Engine::Transform* player = Point("Player", {0, 0, 10});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        widget->Bind(Settings({c.distance, 0, 10}, player));
        loop.Step();
        EXPECT_NEAR(widget->canvasGroup->Alpha(), c.alpha, 1e-4f);
        EXPECT_EQ(widget->button->Interactable(), c.clickable);
    }
}

TEST_F(SimpleWorldEntityInfoWidgetTest, StandsOnTheTargetsScreenPointUnlessBehindOrOnAnotherFloor) {
    const Vector3 parked = SimpleWorldEntityInfoWidget::kParked;
    const struct {
        const char* name;
        Vector3 target;
        float playerHeight;
        bool hasPlayer;
        // The floor limit lies between 0.9 m and 1 m of height difference, and counts both upwards
        // and downwards.
        bool isParked;
    } cases[] = {
        {"ahead", {1, 0, 8}, 0, true, false},
        {"0.9 m above the player", {1, 0.9f, 8}, 0, true, false},
        {"1 m above the player", {1, 1, 8}, 0, true, true},
        {"1 m below the player", {1, 0, 8}, 1, true, true},
        {"behind the camera", {1, 0, -8}, 0, true, true},
        {"no player", {1, 0, 8}, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Transform* player = Point("Player", {0, c.playerHeight, 6});
        auto settings = Settings(c.target, c.hasPlayer ? player : nullptr);
        // The offset moves the drawn point but not the floor check: a target at 0.9 m is drawn
        // from 1.4 m and still counts as the player's floor.
        settings.Offset = {0, 0.5f, 0};
        // A position that is neither the parked one nor left from the previous row, so the step
        // itself has to move the widget.
        widget->transform()->SetPosition({1, 2, 3});
        widget->Bind(settings);
        loop.Step();
        const Vector3 expected = c.isParked ? parked : camera->WorldToScreenPoint(c.target + Vector3{0, 0.5f, 0});
        EXPECT_TRUE(Near(widget->transform()->Position(), expected));
    }
}

TEST_F(SimpleWorldEntityInfoWidgetTest, WithoutACanvasOrAfterReturningToThePoolItStaysPut) {
    Engine::Transform* player = Point("Player", {0, 0, 6});
    auto settings = Settings({1, 0, 8}, player);
    settings.MainCanvas = nullptr;
    widget->transform()->SetPosition({1, 2, 3});
    widget->Bind(settings);
    loop.Step();
    EXPECT_TRUE(Near(widget->transform()->Position(), {1, 2, 3}));

    // Disabled by the pool, it is out of the late tick.
    widget->Bind(Settings({1, 0, 8}, player));
    // Switched off between Bind and the step, so the unchanged position also shows that Bind alone
    // does not move the widget. Switching it on again needs no new Bind.
    widget->gameObject()->SetActive(false);
    loop.Step();
    EXPECT_TRUE(Near(widget->transform()->Position(), {1, 2, 3}));
    widget->gameObject()->SetActive(true);
    loop.Step();
    EXPECT_TRUE(Near(widget->transform()->Position(), camera->WorldToScreenPoint({1, 0, 8})));
}

TEST_F(SimpleWorldEntityInfoWidgetTest, AnInactiveCameraGivesWayToTheMainOne) {
    Engine::Camera* side = MakeCamera("SideCamera");
    // Placed apart so that the expected screen point is worked out from this camera's own
    // position.
    side->transform()->SetPosition({3, 1, 0});
    camera->gameObject()->SetActive(false);
    widget->Bind(Settings({1, 0, 8}, Point("Player", {0, 0, 6})));
    loop.Step();
    EXPECT_TRUE(Near(widget->transform()->Position(), side->WorldToScreenPoint({1, 0, 8})));
}

TEST_F(SimpleWorldEntityInfoWidgetTest, BindFillsTheViewAndReplacesTheClick) {
    // The settings take raw pointers, so these locals must keep the sprites alive while the widget
    // shows them.
    auto picture = Engine::Sprite::Create("camera", {32, 32});
    auto notice = Engine::Sprite::Create("done", {16, 16});
    int first = 0;
    int second = 0;
    auto settings = Settings({1, 0, 8}, nullptr);
    settings.Icon = picture.get();
    settings.NotifyIcon = notice.get();
    settings.Info = "video_shoot";
    settings.FillAmount = 0.4f;
    settings.OnClickAction = [&] { ++first; };
    widget->Bind(settings);
    // Read without a loop step: Bind itself fills the view.
    EXPECT_EQ(widget->icon->GetSprite(), picture.get());
    EXPECT_TRUE(widget->notifyIcon->gameObject()->ActiveSelf());
    EXPECT_EQ(widget->infoLabel->GetText(), "video_shoot");
    EXPECT_FLOAT_EQ(widget->slider->Value(), 0.4f);
    EXPECT_TRUE(widget->ownCanvas->Enabled());

    settings.NotifyIcon = nullptr;
    settings.IsShow = false;
    settings.OnClickAction = [&] { ++second; };
    widget->Bind(settings);
    EXPECT_FALSE(widget->notifyIcon->gameObject()->ActiveSelf());
    EXPECT_FALSE(widget->ownCanvas->Enabled());
    // Invoked on the button directly, so the disabled canvas does not matter. Had the second Bind
    // added its action instead of replacing the old one, first would be 1.
    widget->button->OnClick().Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
