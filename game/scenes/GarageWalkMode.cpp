/*
 * Builds the two halves the menu scene switches between and the data that points at them. One half
 * is a player with a collider, an eye camera and a button that leads to the menu; the other is a
 * menu camera with a button that leads back to walking. ModeButton makes both buttons, which
 * differ only in names, mode and side. AddMenuWalkMode sets the collision layers first, then
 * builds both trees, and at the end stores their roots and the player's transform in components on
 * the starter's object.
 */
#include "game/scenes/GarageWalkMode.h"

#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/entities/SceneEntity.h"
#include "garage/ChangeGarageModeHelper.h"
#include "garage/DataCharacter.h"
#include "garage/DataInteraction.h"
#include "garage/GarageWrappers.h"

namespace Boltwick::Game {

namespace {

using Engine::SceneObject;
using Engine::Vector2;

// The walking view wins over the garage's virtual cameras while the walk mode is on.
constexpr int kEyePriority = 100;

// A screen canvas under the object with one mode button in a lower corner.
void ModeButton(SceneObject& owner, const char* canvasName, const char* buttonName, Garage::GarageMode mode, float x) {
    auto canvasObject = SceneObject::Create(canvasName, owner.transform());
    Engine::RectTransform* canvasRect = Engine::EnsureRectTransform(canvasObject.Get());
    canvasObject->AddComponent<Engine::Canvas>()->SetSortingOrder(5);
    canvasObject->AddComponent<Engine::GraphicRaycaster>();
    Engine::RectTransform* rect = Engine::CreateUIObject(buttonName, canvasRect);
    // Both anchors sit at one point on the lower edge, so the size delta is the whole size, 220 by
    // 120. With x 0.9 the button stands near the right end, with 0.1 near the left.
    rect->SetAnchorMin(Vector2(x, 0));
    rect->SetAnchorMax(Vector2(x, 0));
    rect->SetAnchoredPosition(Vector2(0, 90));
    rect->SetSizeDelta(Vector2(220, 120));
    rect->gameObject()->AddComponent<Engine::Image>();
    auto* helper = rect->gameObject()->AddComponent<Garage::ChangeGarageModeHelper>();
    helper->ChangeView = rect->gameObject()->AddComponent<Engine::Button>();
    helper->mode = mode;
}

}  // namespace

void GarageLayers::Apply() {
    // Layer 8 passes false and so keeps its contact; the other 31 pass true, layer 9 itself among
    // them. Setting both cases outright gives a repeated call the same result.
    for (int layer = 0; layer < 32; ++layer)
        Engine::Physics::IgnoreLayerCollision(kInteraction, layer, layer != kWalkingPlayer);
}

void AddMenuWalkMode(SceneObject& starterObject) {
    GarageLayers::Apply();

    auto walk = SceneObject::Create("WalkMode");
    auto player = SceneObject::Create("Player", walk->transform());
    // Where the garages' entrances are, clear of the car on show until a garage places it.
    player->transform()->SetLocalPosition({0, 0, -6});
    player->SetLayer(GarageLayers::kWalkingPlayer);
    player->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
    auto* body = player->AddComponent<Engine::Rigidbody>();
    // Kinematic and without gravity, so physics neither pushes the player nor lets it fall; it
    // moves only when code moves it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    // Half of the 1.8 height, so the capsule stands from 0 to 1.8 above the player's origin; the
    // eye at 1.7 is just under its top.
    capsule->SetCenter({0, 0.9f, 0});
    player->AddComponent<Garage::Wrappers::DataInteractorWrapper>();
    auto eye = SceneObject::Create("Eye", player->transform());
    eye->transform()->SetLocalPosition({0, 1.7f, 0});
    eye->AddComponent<Engine::Camera>()->SetMain(true);
    eye->AddComponent<Engine::VirtualCamera>()->SetPriority(kEyePriority);
    ModeButton(*walk, "WalkModeUI", "MenuButton", Garage::GarageMode::Menu, 0.9f);

    auto menuCamera = SceneObject::Create("MenuCamera");
    menuCamera->transform()->SetPosition({0, 2, -6});
    menuCamera->AddComponent<Engine::Camera>()->SetMain(true);
    ModeButton(*menuCamera, "MenuModeUI", "WalkButton", Garage::GarageMode::Walk, 0.1f);

    auto* mode = starterObject.AddComponent<Garage::Wrappers::DataGarageModeWrapper>();
    mode->Data()->WalkModeObject = walk.Get();
    mode->Data()->MenuCamera = menuCamera.Get();
    starterObject.AddComponent<Characters::Wrappers::DataCharacterWrapper>()->Data()->CharacterTransform =
        player->transform();
}

}  // namespace Boltwick::Game
