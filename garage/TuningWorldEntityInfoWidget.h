#pragma once
// A pooled screen-space widget over a car's tuning job (TuningWorldEntityInfoWidget, 65): icon,
// part name, progress slider and the time still to go ("hh:mm:ss", whole days not shown). After
// every frame it moves to its point's screen position and fades with the camera's distance; a
// point behind the camera leaves it where it was, a widget without a point is parked off screen.
// A garage mode change moves it again 0.1 s later, through the camera in use then.
//
// Binding follows the process item's elapsed time; a rebind or a return to the pool ends the
// earlier subscription.
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "framework/core/LifeCycle.h"
#include "framework/entities/IEntity.h"
#include "framework/events/IListen.h"
#include "framework/factories/ScenePoolable.h"
#include "garage/model/GarageInteractionEvents.h"
#include "shell/TuningData.h"
#include "ui_framework/screens/IScreen.h"

namespace Boltwick::UI {

struct TuningInfoWidgetSettings {
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    // Without it the widget does not move.
    Engine::Ref<Engine::Canvas> MainCanvas;
    Engine::Ref<Engine::Transform> PlayerTransform;
    // The point the widget follows.
    Engine::Ref<Engine::Transform> TargetTransform;
    Engine::Ref<Engine::Sprite> Icon;
    std::string Info;
    std::string TuningName;
    float FillAmount = 0;
    // Not applied.
    float Alpha = 0;
    Tuning::DelayItemProcess Process;
};

class TuningWorldEntityInfoWidget : public Halcyra::Entities::ScenePoolable,
                                    public Halcyra::UI::IView<TuningInfoWidgetSettings>,
                                    public Halcyra::ITickLate,
                                    public Halcyra::IListen<Garage::ChangeGarageModeEvent> {
public:
    // Where a widget without a point goes.
    static constexpr Engine::Vector3 kParked{50000, 50000, 10};
    // The faintest a widget gets, however far the camera is.
    static constexpr float kMinAlpha = 0.1f;
    // Seconds after a mode change before the widget looks for the camera again.
    static constexpr float kModeChangeDelay = 0.1f;

    TuningWorldEntityInfoWidget() = default;
    // A copy starts without a subscription.
    TuningWorldEntityInfoWidget(const TuningWorldEntityInfoWidget& other);

    // Editor-set; ownCanvas and canvasGroup may be filled by Validate.
    Engine::Ref<Engine::Canvas> ownCanvas;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> notifyIcon;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> infoLabel;
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    const TuningInfoWidgetSettings& Model() const override { return model_; }
    void Bind(TuningInfoWidgetSettings model) override;
    void LateTick() override;
    void SetAlpha(float alpha);
    void UpdatePosition();
    // max(0.1, 3 / distance to the camera).
    void UpdateAlpha(float distance);
    // The elapsed seconds of the widget's current process.
    void UpdateSlider(float elapsed);
    void handleCallback(Garage::ChangeGarageModeEvent event) override;

    // Ends the binding's subscription, then hands the object back.
    void ReturnToPool() override;
    // The editor's set-up: missing ownCanvas and canvasGroup come from the widget's own object.
    void Validate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    TuningInfoWidgetSettings model_;
    Engine::Ref<Engine::Transform> followed_;
    Tuning::DelayItemProcess process_;
    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<Engine::RectTransform> rectTransform_;
    Engine::Subscription elapsedSubscription_;
};

}  // namespace Boltwick::UI
