#pragma once
// A pooled screen-space widget over an entity of the garage (SimpleWorlEntityInfoWidget, 59): an
// icon, an optional notice icon, a progress slider and a line of text. After every frame it moves
// to its target's screen point, fades with the walking player's distance and is clickable only
// within 3 m of the player. A target behind the camera, at another height than the player (1 m
// or more), or a widget bound without a player transform, is parked off screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "framework/core/LifeCycle.h"
#include "framework/entities/IEntity.h"
#include "framework/factories/ScenePoolable.h"
#include "ui_framework/screens/IScreen.h"

namespace Boltwick::UI {

struct SimpleInfoWidgetSettings {
    // The target; its DataTransform gives the position.
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    // Without it the widget does not move.
    Engine::Ref<Engine::Canvas> MainCanvas;
    // The walking player.
    Engine::Ref<Engine::Transform> PlayerTransform;
    Engine::Ref<Engine::Sprite> Icon;
    // May be empty: the notice icon is then hidden.
    Engine::Ref<Engine::Sprite> NotifyIcon;
    bool IsShow = false;
    std::string Info;
    // 0 to 1.
    float FillAmount = 0;
    // Added to the target's position.
    Engine::Vector3 Offset;
    // Not applied.
    float Alpha = 0;
    std::function<void()> OnClickAction;
};

class SimpleWorldEntityInfoWidget : public Halcyra::Entities::ScenePoolable,
                                    public Halcyra::UI::IView<SimpleInfoWidgetSettings>,
                                    public Halcyra::ITickLate {
public:
    // Where a parked widget goes.
    static constexpr Engine::Vector3 kParked{10000, 0, 0};
    // Within this distance of the player the widget is clickable and fades more slowly.
    static constexpr float kNearDistance = 3;
    // A target this far above or below the player is on another floor.
    static constexpr float kOtherFloorHeight = 1;

    SimpleWorldEntityInfoWidget() = default;
    SimpleWorldEntityInfoWidget(const SimpleWorldEntityInfoWidget&) = default;

    // Editor-set; ownCanvas and canvasGroup may be filled by Validate.
    Engine::Ref<Engine::Canvas> ownCanvas;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> notifyIcon;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> infoLabel;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    const SimpleInfoWidgetSettings& Model() const override { return model_; }
    // Stores the model and fills the view; the click action replaces earlier ones.
    void Bind(SimpleInfoWidgetSettings model) override;
    void LateTick() override;
    void SetAlpha(float alpha);
    void UpdatePosition();
    // 1 / distance beyond 3 m, 2 / distance within (a canvas group shows 1 and above fully).
    void UpdateAlpha(float distance);
    void UpdateInteractable(float distance);

    // The editor's set-up: missing ownCanvas and canvasGroup come from the widget's own object.
    void Validate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    SimpleInfoWidgetSettings model_;
    Engine::Ref<Engine::Transform> targetTransform_;
    Engine::Ref<Engine::Camera> camera_;
};

}  // namespace Boltwick::UI
