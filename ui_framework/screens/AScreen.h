#pragma once
// The base of every screen (window, popup, panel): a UI component with an id, the settings last
// applied, optional enter and exit transitions and the four notifications its layer listens to.
// The screen's object is active exactly while it is shown or animating.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui_framework/screens/IScreen.h"
#include "ui_framework/screens/ITransition.h"

namespace Halcyra::UI {

template <class TId, class TSettings>
class AScreen : public Engine::UIBehaviour, public virtual IScreen<TId, TSettings> {
public:
    using ScreenNotification = typename IScreen<TId>::ScreenNotification;
    using IScreen<TId, TSettings>::Show;

    AScreen() = default;
    AScreen(const AScreen&) = default;

    // Editor-set; either may be empty.
    Engine::Ref<ATransition> enterTransition;
    Engine::Ref<ATransition> exitTransition;

    ScreenNotification& OnShowFinished() override { return onShowFinished_; }
    ScreenNotification& OnHideFinished() override { return onHideFinished_; }
    ScreenNotification& OnCloseRequest() override { return onCloseRequest_; }
    ScreenNotification& OnDestroyed() override { return onDestroyed_; }

    // Concrete screens answer their own id.
    TId Id() const override { return TId{}; }

    // The transitions learn the screen's transform; the settings become the type's default value.
    void Initialize() override {
        if (auto* t = enterTransition.Get()) t->Init(this->transform());
        if (auto* t = exitTransition.Get()) t->Init(this->transform());
        settings = std::make_shared<TSettings>();
    }

    // Settings are applied only for an animated show; without animation the screen keeps the ones
    // it had.
    void Show(std::shared_ptr<TSettings> newSettings, bool animate) override {
        if (newSettings && animate) Setup(std::move(newSettings));
        Animate(enterTransition.Get(), [this] { OnEnterAnimationFinished(); }, animate, true);
        UpdateHierarchy();
    }
    void Show() override { Show(DefaultSettings(), true); }
    void ShowWithAnySettings(std::shared_ptr<IScreenSettings> anySettings, bool animate) override {
        auto typed = std::dynamic_pointer_cast<TSettings>(anySettings);
        Show(typed ? std::move(typed) : DefaultSettings(), animate);
    }
    void Hide(bool animate) override {
        Animate(exitTransition.Get(), [this] { OnExitAnimationFinished(); }, animate, false);
    }

    // Subclasses fill their widgets here after calling the base. Never called with null.
    virtual void Setup(std::shared_ptr<TSettings> newSettings) { settings = std::move(newSettings); }
    virtual void Enable() {
        if (auto* o = this->gameObject()) o->SetActive(true);
    }
    virtual void Disable() {
        if (auto* o = this->gameObject()) o->SetActive(false);
    }
    // Drawn on top of its siblings.
    virtual void UpdateHierarchy() {
        if (auto* t = this->transform()) t->SetAsLastSibling();
    }

    std::shared_ptr<TSettings> Settings() const override { return settings; }
    bool IsEnabled() const override {
        auto* o = this->gameObject();
        return o != nullptr && o->ActiveSelf();
    }

    // Null for a class settings type (a show keeps the settings it has), the zero record for a
    // record type (an animated show applies it).
    static std::shared_ptr<TSettings> DefaultSettings() {
        if constexpr (kIsRecordSettings<TSettings>)
            return std::make_shared<TSettings>();
        else
            return nullptr;
    }

protected:
    void OnDestroy() override {
        if (onDestroyed_.Count() > 0) onDestroyed_.Raise(this);
    }
    virtual void OnEnterAnimationFinished() {
        if (onShowFinished_.Count() > 0) onShowFinished_.Raise(this);
    }
    virtual void OnExitAnimationFinished() {
        if (onHideFinished_.Count() > 0) onHideFinished_.Raise(this);
    }

    std::shared_ptr<TSettings> settings;

private:
    // With a transition and animation: the object is active while it plays (also when hiding, so
    // the exit shows), and the finished notification comes before a hidden screen is deactivated.
    // Otherwise the notification comes at once, then the object changes state.
    void Animate(ATransition* transition, std::function<void()> callback, bool animate, bool isVisible) {
        if (transition != nullptr && animate) {
            Enable();
            Engine::Ref<Engine::Component> self(this);
            transition->Play(this->transform(), [this, self, callback = std::move(callback), isVisible] {
                if (!self) return;
                callback();
                if (!isVisible) Disable();
            });
            return;
        }
        callback();
        if (isVisible)
            Enable();
        else
            Disable();
    }

    ScreenNotification onShowFinished_;
    ScreenNotification onHideFinished_;
    ScreenNotification onCloseRequest_;
    ScreenNotification onDestroyed_;
};

}  // namespace Halcyra::UI
