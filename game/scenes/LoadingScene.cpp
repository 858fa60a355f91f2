/*
 * Builds the first scene as three roots: the loader, the loading interface and the auto-loader.
 * The first two carry a keep-alive component, so later loads find the same controller and screen.
 * BuildLoadingScreen lays the screen out with Stretched and Label, which place things by fractions
 * of the parent instead of pixels, and then hands the slider, the advice label and the advice pack
 * to the LoadingScreen component. The controller on the interface root gets that screen, and the
 * auto-loader is added last.
 */
#include "game/scenes/LoadingScene.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/AutoLoader.h"
#include "shell/KeepAliveAcrossScenes.h"
#include "shell/LoadingAdvices.h"
#include "shell/LoadingController.h"
#include "shell/LoadingScreen.h"
#include "shell/LoadingScreenController.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LocalizeText.h"

namespace Boltwick::Game {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;

RectTransform* Stretched(Engine::Transform* parent, const char* name, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax) {
    // With no size delta and no offset the rectangle is exactly the area between its anchors. The
    // progress bar, from {0.2, 0.45} to {0.8, 0.48}, thus takes 60 percent of the parent's width
    // and 3 percent of its height.
    RectTransform* rect = Engine::CreateUIObject(name, parent);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

Engine::Text* Label(Engine::Transform* parent, const char* name, Engine::Vector2 anchorMin,
                    Engine::Vector2 anchorMax, int fontSize) {
    auto* text = Stretched(parent, name, anchorMin, anchorMax)->gameObject()->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // A label takes no touches, so they go to whatever lies behind it.
    text->SetRaycastTarget(false);
    return text;
}

Loading::AdvicesScriptablePack* Advices() {
    auto pack = std::make_shared<Loading::AdvicesScriptablePack>("LoadingAdvices");
    // These are localization keys, not texts, so a new advice also needs its entry in the string
    // table.
    pack->values = {"advice_rust_first"_loc,     "advice_equipment_speed"_loc,
                    "advice_hire_mechanics"_loc, "advice_videos_subscribers"_loc,
                    "advice_drive_type"_loc,     "advice_ghosts"_loc,
                    "advice_bigger_garage"_loc,  "advice_sell_cars"_loc};
    // The store takes over the shared pointer; the caller gets only a plain pointer back.
    return Engine::Assets::Add(std::move(pack), "Loading/LoadingAdvices");
}

Loading::LoadingScreen* BuildLoadingScreen(Engine::Transform* parent) {
    RectTransform* root = Stretched(parent, "LoadingScreen", {0, 0}, {1, 1});
    Engine::SceneObject* object = root->gameObject();
    // Hidden until the first load shows it.
    auto* canvas = object->AddComponent<Engine::Canvas>();
    canvas->SetEnabled(false);
    object->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);

    // Catches every touch while the screen is up.
    auto* background =
        Stretched(root, "Background", {0, 0}, {1, 1})->gameObject()->AddComponent<Engine::Image>();
    background->SetColor({0.05f, 0.05f, 0.07f, 1.0f});

    Engine::Text* title = Label(root, "Title", {0.3f, 0.55f}, {0.7f, 0.65f}, 48);
    title->SetText("loading"_loc);
    title->gameObject()->AddComponent<Localization::LocalizeText>()->IsUppercase = true;

    RectTransform* progress = Stretched(root, "Progress", {0.2f, 0.45f}, {0.8f, 0.48f});
    progress->gameObject()->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.25f, 1.0f});
    RectTransform* fillArea = Stretched(progress, "Fill Area", {0, 0}, {1, 1});
    RectTransform* fill = Stretched(fillArea, "Fill", {0, 0}, {1, 1});
    fill->gameObject()->AddComponent<Engine::Image>()->SetColor({0.95f, 0.65f, 0.1f, 1.0f});
    auto* slider = progress->gameObject()->AddComponent<Engine::Slider>();
    slider->SetFillRect(fill);
    // The bar only shows progress, so the player can't drag it, and its start value is set without
    // telling any listener.
    slider->SetInteractable(false);
    slider->SetValueWithoutNotify(0.0f);

    Engine::Text* advice = Label(root, "Advice", {0.1f, 0.2f}, {0.9f, 0.35f}, 28);

    auto* screen = object->AddComponent<Loading::LoadingScreen>();
    screen->loadingSlider = slider;
    screen->advicesLabel = advice;
    screen->advicesPack = Advices();
    return screen;
}

}  // namespace

void BuildLoadingScene(Engine::Scene&) {
    // Its routines wait across the Single loads it makes, so it outlives them.
    Engine::Ref<Engine::SceneObject> loader = Engine::SceneObject::Create("[Loader]");
    loader->AddComponent<Game::KeepAliveAcrossScenes>();
    loader->AddComponent<Loading::LoadingController>();

    RectTransform* uiRoot = Engine::CreateUIObject("[LoadingUI]");
    Engine::SceneObject* ui = uiRoot->gameObject();
    ui->AddComponent<Game::KeepAliveAcrossScenes>();
    ui->AddComponent<Engine::Canvas>()->SetSortingOrder(kLoadingUISortingOrder);
    ui->AddComponent<Engine::GraphicRaycaster>();
    Loading::LoadingScreen* screen = BuildLoadingScreen(uiRoot);
    ui->AddComponent<Loading::LoadingScreenController>()->loadingScreen = screen;

    // Added after the controller and the screen, since it opens the next scene through them.
    Engine::SceneObject::Create("AutoLoader")->AddComponent<Loading::AutoLoader>();
}

}  // namespace Boltwick::Game
