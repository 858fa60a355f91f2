/*
 * Shared ground for tests of widgets that follow a point in the world. SetUp loads a starter
 * scene, steps once, and then makes the camera and the canvas, so a derived fixture must call it
 * before using any helper. The helpers place points, entities and widgets in that scene, and a
 * test moves time on through the loop. The fixture holds plain pointers to the camera and canvas,
 * which belong to the scene.
 */
#pragma once
// A started scene with the framework's managers, a main camera at (0, 1, 0) looking along +z and
// an overlay canvas, for the world-anchored widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/entities/SceneEntity.h"
#include "framework/testing/StarterScene.h"
#include "testing/SteppedLoop.h"

namespace GarageTesting {

class WorldWidgetTest : public ::testing::Test {
protected:
    static constexpr int kScene = 2;

    void SetUp() override {
        FrameworkTesting::StarterScene scene;
        // The scene must be registered under its number before it can be loaded by that number.
        scene.Register(kScene);
        FrameworkTesting::LoadStarterScene(kScene);
        loop.Step();
        camera = MakeCamera("Camera");
        auto canvasObject = Engine::CreateUIObject("Bars");
        canvas = canvasObject->gameObject()->AddComponent<Engine::Canvas>();
    }

    Engine::Camera* MakeCamera(const std::string& name) {
        auto object = Engine::SceneObject::Create(name);
        object->transform()->SetPosition({0, 1, 0});
        auto* made = object->AddComponent<Engine::Camera>();
        // Each new camera is marked main without clearing the earlier one, so a test with two
        // cameras must unmark the other itself.
        made->SetMain(true);
        return made;
    }

    // A started scene entity at the position; its DataTransform is its own transform.
    std::shared_ptr<Halcyra::Entities::IEntity> Entity(const std::string& name, Engine::Vector3 position) {
        auto object = Engine::SceneObject::Create(name);
        object->transform()->SetPosition(position);
        auto* entity = object->AddComponent<Framework::Entities::SceneEntity>();
        // Called directly so that the entity is created at once, without waiting for a loop step.
        entity->OnCreate();
        auto owner = entity->weak_from_this().lock();
        // The result shares ownership with the component itself but points at its IEntity side.
        return std::shared_ptr<Halcyra::Entities::IEntity>(owner, entity);
    }

    Engine::Transform* Point(const std::string& name, Engine::Vector3 position) {
        auto object = Engine::SceneObject::Create(name);
        object->transform()->SetPosition(position);
        return object->transform();
    }

    // A widget of type W under the canvas, laid out as the templates lay it out.
    template <class W>
    W* Widget() {
        Engine::RectTransform* rect = Engine::CreateUIObject("Widget", canvas->GetRectTransform());
        rect->gameObject()->AddComponent<Engine::Canvas>();
        rect->gameObject()->AddComponent<Engine::CanvasGroup>();
        auto* widget = rect->gameObject()->AddComponent<W>();
        // Validate runs once the Canvas and CanvasGroup are on the object and before the child
        // parts are assigned. W must have all the fields filled below.
        widget->Validate();
        widget->button = Engine::CreateUIObject("Button", rect)->gameObject()->template AddComponent<Engine::Button>();
        widget->icon = Engine::CreateUIObject("Icon", rect)->gameObject()->template AddComponent<Engine::Image>();
        widget->notifyIcon = Engine::CreateUIObject("Notify", rect)->gameObject()->template AddComponent<Engine::Image>();
        widget->slider = Engine::CreateUIObject("Slider", rect)->gameObject()->template AddComponent<Engine::Slider>();
        widget->infoLabel = Engine::CreateUIObject("Info", rect)->gameObject()->template AddComponent<Engine::Text>();
        return widget;
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
};

// Compares by straight-line distance, under a thousandth of a unit.
inline bool Near(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Distance(a, b) < 1e-3f; }

}  // namespace GarageTesting
