// The tuning world widget: fading by the camera's distance, the parked and the frozen cases, the
// countdown of its process and a rebind to another process, and the camera taken again after a
// garage mode change.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "framework/events/EventsExtensions.h"
#include "garage/TuningWorldEntityInfoWidget.h"
#include "garage/tests/WorldWidgetFixture.h"
#include "tuning/model/ITuning.h"

namespace {

using Boltwick::Garage::ChangeGarageModeEvent;
using Boltwick::Garage::GarageMode;
using Boltwick::UI::TuningInfoWidgetSettings;
using Boltwick::UI::TuningWorldEntityInfoWidget;
using Engine::Vector2;
using Engine::Vector3;
using GarageTesting::Near;

// Gives DelayItem a type that can be built from a duration alone. No test here runs a real timer:
// each sets ElapsedTime by hand, so the remaining time is known exactly.
class Job final : public Boltwick::Tuning::DelayItem {
public:
    explicit Job(float duration) : DelayItem(duration) {}
};

class TuningWorldEntityInfoWidgetTest : public GarageTesting::WorldWidgetTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because Widget and Point need the scene, and Widget also
        // needs the canvas made there.
        WorldWidgetTest::SetUp();
        widget = Widget<TuningWorldEntityInfoWidget>();
        // The shared Widget helper does not fill nameLabel, so it is added here before the first
        // Bind.
        widget->nameLabel = Engine::CreateUIObject("Name", widget->transform())->gameObject()->AddComponent<Engine::Text>();
        rect = dynamic_cast<Engine::RectTransform*>(widget->transform());
        player = Point("Player", {0, 0, 2});
        loop.Step();
    }

    // Without a job the process item is null and the duration zero, which is how the tests about
    // placing and fading bind.
    TuningInfoWidgetSettings Settings(Engine::Transform* target, std::shared_ptr<Job> job = nullptr, float duration = 0) {
        TuningInfoWidgetSettings settings;
        settings.MainCanvas = canvas;
        settings.PlayerTransform = player;
        settings.TargetTransform = target;
        settings.TuningName = "engine_kit_1";
        settings.Process.Item = job;
        settings.Process.Duration = duration;
        return settings;
    }

    TuningWorldEntityInfoWidget* widget = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::Transform* player = nullptr;
};

TEST_F(TuningWorldEntityInfoWidgetTest, FadesWithTheCamerasDistanceDownToATenth) {
    // The values fit alpha = 3 / distance, held between 0.1 and 1: 6 gives 0.5, 3 gives exactly 1,
    // 1.5 would give 2 and is capped, and 30 gives 0.1. Going from far to near and back shows that
    // alpha moves both ways on one widget.
    const struct {
        float distance;
        float alpha;
    } cases[] = {{30, 0.1f}, {1.5f, 1.0f}, {6, 0.5f}, {3, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // The point sits at the camera's own height, y = 1, so its distance from the camera is
        // just its z.
        widget->Bind(Settings(Point("Wheel", {0, 1, c.distance})));
        loop.Step();
        EXPECT_NEAR(widget->canvasGroup->Alpha(), c.alpha, 1e-4f);
    }
}

TEST_F(TuningWorldEntityInfoWidgetTest, FollowsItsPointParksWithoutOneAndFreezesBehindTheCamera) {
    Engine::Transform* wheel = Point("Wheel", {2, 0, 8});
    widget->Bind(Settings(wheel));
    loop.Step();
    const Vector3 screen = camera->WorldToScreenPoint({2, 0, 8});
    // With both anchors at zero, the anchored position can be compared directly with the camera's
    // screen point.
    EXPECT_EQ(rect->AnchorMin(), Vector2::Zero());
    EXPECT_EQ(rect->AnchorMax(), Vector2::Zero());
    EXPECT_NEAR(rect->AnchoredPosition().x, screen.x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, screen.y, 1e-3f);

    // A point behind the camera has no useful screen place, so the widget must stay at the last
    // one it had in front.
    wheel->SetPosition({2, 0, -8});
    loop.Step();
    EXPECT_NEAR(rect->AnchoredPosition().x, screen.x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, screen.y, 1e-3f);

    // The target goes away without a new Bind, so the widget has to notice the loss by itself. It
    // then moves to kParked instead of staying frozen.
    Engine::Object::Destroy(wheel->gameObject());
    loop.Step();
    loop.Step();
    EXPECT_TRUE(Near(widget->transform()->Position(), TuningWorldEntityInfoWidget::kParked));
}

TEST_F(TuningWorldEntityInfoWidgetTest, CountsDownTheProcessWithoutDays) {
    // 4000 - 275 leaves 3725 seconds, shown as 01:02:05. 90000 seconds are 25 hours, and the whole
    // day is dropped, leaving 01:00:00.
    const struct {
        float duration;
        float elapsed;
        const char* shown;
    } cases[] = {{4000, 275, "01:02:05"}, {90000, 0, "01:00:00"}, {60, 60, "00:00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto job = std::make_shared<Job>(c.duration);
        // The elapsed time is set before Bind and no loop step follows, so Bind itself must fill
        // the label and the slider.
        job->ElapsedTime()->SetValue(c.elapsed);
        widget->Bind(Settings(Point("Wheel", {0, 0, 8}), job, c.duration));
        EXPECT_EQ(widget->infoLabel->GetText(), c.shown);
        EXPECT_FLOAT_EQ(widget->slider->Value(), c.elapsed / c.duration);
    }
}

TEST_F(TuningWorldEntityInfoWidgetTest, ARebindOrAReturnToThePoolDropsTheEarlierProcess) {
    auto first = std::make_shared<Job>(100);
    auto second = std::make_shared<Job>(200);
    widget->Bind(Settings(Point("Wheel", {0, 0, 8}), first, 100));
    first->ElapsedTime()->SetValue(50);
    EXPECT_EQ(widget->infoLabel->GetText(), "00:00:50");
    // One subscriber after Bind means that a second binding cannot leave a hidden extra one
    // unnoticed.
    EXPECT_EQ(first->ElapsedTime()->SubscriberCount(), 1);

    widget->Bind(Settings(Point("Wheel", {0, 0, 8}), second, 200));
    EXPECT_EQ(first->ElapsedTime()->SubscriberCount(), 0);
    EXPECT_EQ(widget->infoLabel->GetText(), "00:03:20");
    // If the widget still listened to the first job, this would turn the label into 00:00:10.
    first->ElapsedTime()->SetValue(90);
    EXPECT_EQ(widget->infoLabel->GetText(), "00:03:20");
    second->ElapsedTime()->SetValue(20);
    EXPECT_EQ(widget->infoLabel->GetText(), "00:03:00");
    EXPECT_FLOAT_EQ(widget->slider->Value(), 0.1f);

    widget->ReturnToPool();
    EXPECT_EQ(second->ElapsedTime()->SubscriberCount(), 0);
}

TEST_F(TuningWorldEntityInfoWidgetTest, AModeChangeTakesTheMainCameraATenthOfASecondLater) {
    widget->Bind(Settings(Point("Wheel", {2, 0, 8})));
    loop.Step();
    Engine::Camera* side = MakeCamera("SideCamera");
    side->transform()->SetPosition({-3, 1, 0});
    // MakeCamera marks the new camera as main but leaves the old one marked too, so the old one is
    // cleared by hand.
    camera->SetMain(false);
    const Vector3 before = camera->WorldToScreenPoint({2, 0, 8});
    const Vector3 after = side->WorldToScreenPoint({2, 0, 8});

    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, ChangeGarageModeEvent{GarageMode::Menu});
    // At 0.05 seconds the delay has not run out, so the widget still follows the old camera
    // although it is no longer the main one.
    loop.Step(0.05f);
    EXPECT_NEAR(rect->AnchoredPosition().x, before.x, 1e-3f);
    // This brings the total to 0.11 seconds, past the tenth; the short step after it lets the
    // widget place itself with the new camera.
    loop.Step(0.06f);
    loop.Step(0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().x, after.x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, after.y, 1e-3f);
}

}  // namespace
