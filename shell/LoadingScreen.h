#pragma once
// The full-screen loading cover: a progress bar and a random localized advice over a canvas of
// its own object, faded in and out in 0.5 s of real time through the object's canvas group.
// Showing blocks input at once; hiding passes it through at once and turns the canvas off when
// the fade has ended. Each show and hide resets the bar and picks a new advice.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shell/LoadingAdvices.h"
#include "ui_framework/screens/IShowable.h"

namespace Boltwick::Loading {

class LoadingScreen : public Engine::Component, public Halcyra::IShowable, public Halcyra::IHideable {
public:
    static constexpr float FadeDuration = 0.5f;

    Engine::Ref<Engine::Slider> loadingSlider;
    Engine::Ref<AdvicesScriptablePack> advicesPack;
    Engine::Ref<Engine::Text> advicesLabel;

    // Show(true).
    void Show() override;
    // Show(false).
    void Hide() override;
    // Takes the canvas and the canvas group of its own object.
    virtual void Init();
    virtual void Show(bool show);

    // The canvas is on.
    bool IsShowing() const;
    void SetProgress(float progress);

    // Loader callbacks; nothing in the game subscribes them.
    void OnStartLoading(int sceneIndex);
    void OnEndLoading(int sceneIndex, Engine::LoadSceneMode mode);
    void OnLoadingProgressChanged(float progress);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

}  // namespace Boltwick::Loading
