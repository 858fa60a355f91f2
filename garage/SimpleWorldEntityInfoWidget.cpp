/*
 * Shows a bound model and keeps it placed over its target. Bind fills the controls once and
 * remembers the target's transform; from then on LateTick, called through ManagerUpdate while the
 * widget is enabled, sets position, opacity and clickability. Start supplies the camera that
 * placement depends on.
 */
#include "garage/SimpleWorldEntityInfoWidget.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/entities/DataTransform.h"
#include "framework/extensions/ButtonExtensions.h"

namespace Boltwick::UI {

void SimpleWorldEntityInfoWidget::Bind(SimpleInfoWidgetSettings model) {
    model_ = std::move(model);
    Extensions::ButtonExtensions::SetOnClick(button.Get(), model_.OnClickAction);
    // An entity without a DataTransform, or no entity, leaves the target empty: the widget is
    // still filled in, but LateTick neither moves nor fades it.
    auto* data = model_.Entity ? model_.Entity->Get<Halcyra::Components::DataTransform>() : nullptr;
    targetTransform_ = data != nullptr ? data->Value : Engine::Ref<Engine::Transform>();
    if (auto* i = icon.Get()) i->SetSprite(model_.Icon.Get());
    if (auto* n = notifyIcon.Get()) {
        n->SetSprite(model_.NotifyIcon.Get());
        n->gameObject()->SetActive(model_.NotifyIcon.Get() != nullptr);
    }
    if (auto* label = infoLabel.Get()) label->SetText(model_.Info);
    if (auto* s = slider.Get()) s->SetValue(model_.FillAmount);
    // Visibility by IsShow works on the canvas, apart from the fading, which works on the canvas
    // group.
    if (auto* c = ownCanvas.Get()) c->SetEnabled(model_.IsShow);
}

void SimpleWorldEntityInfoWidget::LateTick() {
    UpdatePosition();
    Engine::Transform* target = targetTransform_.Get();
    Engine::Transform* player = model_.PlayerTransform.Get();
    // Placement has run by now and copes with a missing player itself; the fading and the click
    // range need both ends of the distance.
    if (target == nullptr || player == nullptr) return;
    const float distance = Engine::Vector3::Distance(target->Position(), player->Position());
    UpdateAlpha(distance);
    UpdateInteractable(distance);
}

void SimpleWorldEntityInfoWidget::SetAlpha(float alpha) {
    if (auto* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void SimpleWorldEntityInfoWidget::UpdatePosition() {
    if (model_.MainCanvas.Get() == nullptr) return;
    Engine::Transform* target = targetTransform_.Get();
    if (target == nullptr || camera_.Get() == nullptr) return;
    // Another camera may have taken over, so an inactive one is replaced by the current main
    // camera before projecting.
    if (!camera_->gameObject()->ActiveInHierarchy()) camera_ = Engine::Camera::Main();
    Engine::Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    const Engine::Vector3 targetPosition = target->Position();
    Engine::Transform* player = model_.PlayerTransform.Get();
    // A negative dot product means the target lies behind the camera plane, where a projected
    // point would still give screen coordinates, though a misleading one.
    const bool behind =
        Engine::Vector3::Dot(targetPosition - camera->transform()->Position(), camera->transform()->Forward()) < 0;
    // Without a player there is no floor to compare with: the widget stays out of sight.
    const bool otherFloor =
        player == nullptr || std::abs(player->Position().y - targetPosition.y) >= kOtherFloorHeight;
    if (behind || otherFloor) {
        transform()->SetPosition(kParked);
        return;
    }
    transform()->SetPosition(camera->WorldToScreenPoint(targetPosition + model_.Offset));
}

void SimpleWorldEntityInfoWidget::UpdateAlpha(float distance) {
    if (distance <= 0) {
        SetAlpha(1);
        return;
    }
    // At 2 m this gives 1, at 3 m about 0.67, and at 4 m 0.25; the value drops by half just past 3
    // m, where the button also stops being clickable.
    SetAlpha(distance > kNearDistance ? 1 / distance : 2 / distance);
}

void SimpleWorldEntityInfoWidget::UpdateInteractable(float distance) {
    if (auto* b = button.Get()) b->SetInteractable(distance <= kNearDistance);
}

void SimpleWorldEntityInfoWidget::Validate() {
    if (ownCanvas.Get() == nullptr) ownCanvas = gameObject()->GetComponent<Engine::Canvas>();
    if (canvasGroup.Get() == nullptr) canvasGroup = gameObject()->GetComponent<Engine::CanvasGroup>();
}

void SimpleWorldEntityInfoWidget::OnEnable() {
    // Without a Core there is no update manager to join.
    if (Halcyra::Core::Instance() == nullptr) return;
    if (auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>()) updates->Add(this);
}

void SimpleWorldEntityInfoWidget::OnDisable() {
    if (auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>()) updates->Remove(this);
}

void SimpleWorldEntityInfoWidget::Start() { camera_ = Engine::Camera::Main(); }

void SimpleWorldEntityInfoWidget::OnDestroy() {
    ownCanvas = nullptr;
    canvasGroup = nullptr;
}

}  // namespace Boltwick::UI
