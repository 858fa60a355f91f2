/*
 * Builds the login scene from a starter object and an event system, and offers two UI set-up
 * helpers that other scenes can use: one makes the account screens' set-up, the other wraps a
 * set-up in data and puts it on a starter's object.
 */
#include "game/scenes/LoginScene.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/AccountScreens.h"
#include "shell/LoginStarter.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"

namespace Boltwick::Game {

std::shared_ptr<Halcyra::UI::UISetup> AccountUISetup() {
    auto setup = std::make_shared<Halcyra::UI::UISetup>();
    setup->screens = AccountScreens::TemplateNames();
    return setup;
}

void AddUISetup(Engine::SceneObject& starterObject, std::shared_ptr<Halcyra::UI::UISetup> setup) {
    auto data = std::make_shared<UI::DataUISetup>();
    // Moves the shared pointer, not the set-up, so a caller that kept its own copy can still add
    // screens to the same object.
    data->Value = std::move(setup);
    starterObject.AddComponent<UI::Wrappers::DataUISetupWrapper>()->SetData(std::move(data));
}

void BuildLoginScene(Engine::Scene&) {
    Engine::Ref<Engine::SceneObject> starter = Engine::SceneObject::Create("Starter");
    AddUISetup(*starter, AccountUISetup());
    starter->AddComponent<Starters::LoginStarter>();
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

}  // namespace Boltwick::Game
