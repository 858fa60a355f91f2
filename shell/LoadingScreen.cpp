/*
 * Fades the loading cover through its canvas group and switches the canvas around the fade. Show
 * and Hide both end in Show(bool), which sets input blocking, resets the bar, picks an advice and
 * starts the tween. Init has to run first, as Awake does, because the canvas and group references
 * are empty until then.
 */
#include "shell/LoadingScreen.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "framework/extensions/TweenExtensions.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Loading {

void LoadingScreen::Show() {
    Show(true);
}

void LoadingScreen::Hide() {
    Show(false);
}

void LoadingScreen::Init() {
    _canvas = GetComponent<Engine::Canvas>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void LoadingScreen::Show(bool show) {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (group) group->SetBlocksRaycasts(show);
    SetProgress(0.0f);
    if (Engine::Text* label = advicesLabel.Get()) {
        // No advices: no key, which localizes to nothing.
        std::string key;
        if (const AdvicesScriptablePack* pack = advicesPack.Get(); pack && !pack->Values().empty())
            key = pack->Values()[static_cast<size_t>(
                Engine::Random::Range(0, static_cast<int>(pack->Values().size())))];
        label->SetText(Localization::LocalizationExtensions::Localize(key));
    }
    // Turned on before the fade so that the rising alpha is visible; a hide leaves the canvas on
    // until the tween completes.
    if (show)
        if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
    // Ends an unfinished fade first. Otherwise a hide still running when a new show starts could
    // complete later and turn the canvas off.
    Engine::Tween::Cancel(gameObject());
    Halcyra::Extensions::TweenExtensions::TweenAlpha(group, show ? 1.0f : 0.0f, FadeDuration,
                                                     Engine::Ease::Linear)
        .SetUnscaledTime()
        .SetOnComplete([canvas = _canvas, show] {
            // Captures a reference rather than this, and checks it, because the canvas may be gone
            // when the fade ends.
            if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(show);
        });
}

bool LoadingScreen::IsShowing() const {
    const Engine::Canvas* canvas = _canvas.Get();
    return canvas != nullptr && canvas->Enabled();
}

void LoadingScreen::SetProgress(float progress) {
    if (Engine::Slider* slider = loadingSlider.Get()) slider->SetValue(progress);
}

void LoadingScreen::OnStartLoading(int) {
    Show();
}

void LoadingScreen::OnEndLoading(int, Engine::LoadSceneMode) {
    Hide();
}

void LoadingScreen::OnLoadingProgressChanged(float progress) {
    SetProgress(progress);
}

void LoadingScreen::Awake() {
    Init();
}

}  // namespace Boltwick::Loading
