/*
 * Shows one tuning process and follows its point on screen. Two paths feed it after Bind: the
 * process's elapsed time drives the slider and the remaining time through UpdateSlider, while
 * LateTick, called through ManagerUpdate while enabled, drives position and opacity. Both read
 * what Bind stored, and placement also needs the camera and rect transform that Start looks up.
 */
#include "garage/TuningWorldEntityInfoWidget.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::UI {

namespace {

// The remaining time as the widget shows it: hours of the day, minutes and seconds.
constexpr const char* kRemainingPattern = "hh\\:mm\\:ss";
// The camera distance at which the widget is fully opaque.
constexpr float kOpaqueDistance = 3;

}  // namespace

// Copies the editor-set references alone; the model, process, followed point and camera start
// empty, so the copy has to be bound and started itself.
TuningWorldEntityInfoWidget::TuningWorldEntityInfoWidget(const TuningWorldEntityInfoWidget& other)
    : ScenePoolable(other),
      ownCanvas(other.ownCanvas),
      button(other.button),
      icon(other.icon),
      notifyIcon(other.notifyIcon),
      slider(other.slider),
      infoLabel(other.infoLabel),
      nameLabel(other.nameLabel),
      canvasGroup(other.canvasGroup) {}

void TuningWorldEntityInfoWidget::Bind(TuningInfoWidgetSettings model) {
    // Ended before the model changes, so that the former process cannot write its time into the
    // newly bound widget.
    elapsedSubscription_.Dispose();
    elapsedSubscription_ = Engine::Subscription();
    model_ = std::move(model);
    if (auto* i = icon.Get()) i->SetSprite(model_.Icon.Get());
    if (auto* label = infoLabel.Get()) label->SetText(model_.Info);
    if (auto* label = nameLabel.Get()) label->SetText(model_.TuningName);
    if (auto* s = slider.Get()) s->SetValue(model_.FillAmount);
    process_ = model_.Process;
    followed_ = model_.TargetTransform;
    // Set before subscribing because UpdateSlider reads the item and duration from process_.
    // Without an item the slider and text keep the model's FillAmount and Info.
    if (process_.Item) {
        if (auto elapsed = process_.Item->ElapsedTime()) {
            // The callback holds a reference it can check instead of a bare pointer, since it may
            // be called when the widget is gone.
            Engine::Ref<TuningWorldEntityInfoWidget> self(this);
            elapsedSubscription_ = elapsed->Subscribe([self](const float& value) {
                if (auto* widget = self.Get()) widget->UpdateSlider(value);
            });
        }
    }
}

void TuningWorldEntityInfoWidget::LateTick() {
    UpdatePosition();
    Engine::Transform* point = followed_.Get();
    Engine::Camera* camera = camera_.Get();
    // The player's transform is merely required to be present; the distance that sets the opacity
    // is measured to the camera.
    if (point == nullptr || model_.PlayerTransform.Get() == nullptr || camera == nullptr) return;
    UpdateAlpha(Engine::Vector3::Distance(point->Position(), camera->transform()->Position()));
}

void TuningWorldEntityInfoWidget::SetAlpha(float alpha) {
    if (auto* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void TuningWorldEntityInfoWidget::UpdatePosition() {
    // Checked before the point, so without a canvas the widget is not parked either.
    if (model_.MainCanvas.Get() == nullptr) return;
    Engine::Transform* point = followed_.Get();
    if (point == nullptr) {
        transform()->SetPosition(kParked);
        return;
    }
    if (camera_.Get() == nullptr) return;
    if (!camera_->gameObject()->ActiveInHierarchy()) camera_ = Engine::Camera::Main();
    Engine::Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    const Engine::Vector3 position = point->Position();
    if (Engine::Vector3::Dot(position - camera->transform()->Position(), camera->transform()->Forward()) < 0) return;
    Engine::RectTransform* rect = rectTransform_.Get();
    if (rect == nullptr) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(position);
    // Both anchors go to the parent's (0, 0) corner, so that the anchored position counts from
    // there, as the screen point does.
    rect->SetAnchorMin(Engine::Vector2::Zero());
    rect->SetAnchorMax(Engine::Vector2::Zero());
    rect->SetAnchoredPosition(Engine::Vector2(screen.x, screen.y));
}

void TuningWorldEntityInfoWidget::UpdateAlpha(float distance) {
    // Distance 2 gives 1.5, 6 gives 0.5, and 100 gives 0.03, raised to 0.1. Zero is handled apart
    // to avoid the division.
    SetAlpha(distance <= 0 ? 1 : std::max(kMinAlpha, kOpaqueDistance / distance));
}

void TuningWorldEntityInfoWidget::UpdateSlider(float elapsed) {
    Engine::Slider* s = slider.Get();
    if (s == nullptr || !process_.Item) return;
    // A process without a duration is as good as done.
    s->SetValue(process_.Duration > 0 ? elapsed / process_.Duration : 1);
    if (auto* label = infoLabel.Get()) {
        // With a duration of 120 and 30 elapsed the slider stands at 0.25 and the text reads
        // 00:01:30. With 90000 seconds left, 25 hours, it reads 01:00:00.
        const double remaining = static_cast<double>(process_.Duration) - static_cast<double>(elapsed);
        label->SetText(Engine::FormatDuration(Engine::TimeSpan::FromSeconds(remaining), kRemainingPattern));
    }
}

void TuningWorldEntityInfoWidget::handleCallback(Garage::ChangeGarageModeEvent) {
    Engine::Ref<TuningWorldEntityInfoWidget> self(this);
    Halcyra::Extensions::FrameworkExtensions::DoActionWithDelay(
        this,
        [self] {
            auto* widget = self.Get();
            // The widget may have been destroyed during the delay.
            if (widget == nullptr) return;
            widget->camera_ = Engine::Camera::Main();
            widget->UpdatePosition();
        },
        kModeChangeDelay);
}

void TuningWorldEntityInfoWidget::ReturnToPool() {
    // Ended before the base takes the object back, so a pooled widget no longer follows its old
    // process.
    elapsedSubscription_.Dispose();
    elapsedSubscription_ = Engine::Subscription();
    ScenePoolable::ReturnToPool();
}

void TuningWorldEntityInfoWidget::Validate() {
    if (ownCanvas.Get() == nullptr) ownCanvas = gameObject()->GetComponent<Engine::Canvas>();
    if (canvasGroup.Get() == nullptr) canvasGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
}

void TuningWorldEntityInfoWidget::OnEnable() {
    // Both registrations below go through the framework, so neither is made without a Core;
    // OnDisable undoes the two.
    if (Halcyra::Core::Instance() == nullptr) return;
    if (auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>()) updates->Add(this);
    Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Garage::ChangeGarageModeEvent>(this);
}

void TuningWorldEntityInfoWidget::OnDisable() {
    if (auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>()) updates->Remove(this);
    Halcyra::Extensions::EventsExtensions::UnlistenGlobalEvent<Garage::ChangeGarageModeEvent>(this);
}

void TuningWorldEntityInfoWidget::Start() {
    camera_ = Engine::Camera::Main();
    // Empty when the transform is not a RectTransform; UpdatePosition then leaves the widget where
    // it is unless it has to park it.
    rectTransform_ = dynamic_cast<Engine::RectTransform*>(transform());
}

void TuningWorldEntityInfoWidget::OnDestroy() {
    elapsedSubscription_.Dispose();
    ownCanvas = nullptr;
    canvasGroup = nullptr;
}

}  // namespace Boltwick::UI
