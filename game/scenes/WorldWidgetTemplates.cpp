/*
 * Builds two garage widgets in code and feeds them to a spawn factory. Both builders run the same
 * tile routine and are registered under a template name; the factory step then looks each template
 * up by that name and adds a pooled node for it. Registration has to come before the lookup, so
 * the factory step does it first itself. Both entry points check what is already held, so a
 * repeated call adds nothing twice.
 */
#include "game/scenes/WorldWidgetTemplates.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/factories/FactorySpawn.h"
#include "garage/InteractionPanel.h"
#include "garage/SimpleWorldEntityInfoWidget.h"
#include "garage/TuningWorldEntityInfoWidget.h"

namespace Boltwick::Game::WorldWidgetTemplates {

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Halcyra::Enums::ObjectsId;

Engine::RectTransform* Child(Engine::RectTransform* parent, const char* name, Vector2 position, Vector2 size) {
    Engine::RectTransform* rect = Engine::CreateUIObject(name, parent);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// What both widgets share: a 160 x 160 tile drawn on its own canvas, clickable as a whole.
template <class W>
W* Tile(SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(160, 160));
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 0.8f));
    auto* widget = root.AddComponent<W>();
    widget->Validate();
    widget->button = root.AddComponent<Engine::Button>();
    widget->icon = Child(rect, "Icon", {0, 20}, {90, 90})->gameObject()->template AddComponent<Engine::Image>();
    widget->notifyIcon =
        Child(rect, "NotifyIcon", {60, 60}, {40, 40})->gameObject()->template AddComponent<Engine::Image>();
    Engine::RectTransform* sliderRect = Child(rect, "Slider", {0, -45}, {140, 16});
    auto* slider = sliderRect->gameObject()->template AddComponent<Engine::Slider>();
    // The slider only displays a value: the player can't drag it.
    slider->SetInteractable(false);
    Engine::RectTransform* fill = Child(sliderRect, "Fill", {0, 0}, {140, 16});
    fill->gameObject()->template AddComponent<Engine::Image>();
    slider->SetFillRect(fill);
    widget->slider = slider;
    widget->infoLabel = Child(rect, "Info", {0, -70}, {160, 30})->gameObject()->template AddComponent<Engine::Text>();
    // The label lets clicks through, so it doesn't catch those meant for the tile's button.
    widget->infoLabel->SetRaycastTarget(false);
    return widget;
}

void BuildSimple(SceneObject& root) { Tile<UI::SimpleWorldEntityInfoWidget>(root); }

void BuildTuning(SceneObject& root) {
    auto* widget = Tile<UI::TuningWorldEntityInfoWidget>(root);
    // Tile has already ensured this rect, so the name hangs under the same root as the other
    // parts.
    auto* rect = Engine::EnsureRectTransform(&root);
    widget->nameLabel = Child(rect, "Name", {0, 95}, {200, 30})->gameObject()->AddComponent<Engine::Text>();
    widget->nameLabel->SetRaycastTarget(false);
}

// A node counts as held by its id, not its name. One that is already there stays as it is, with
// its own template and pool count. The template must be registered before this call.
void AddNode(Halcyra::FactorySpawn& factory, ObjectsId id, const char* name) {
    const bool held = std::any_of(factory.Nodes.begin(), factory.Nodes.end(),
                                  [id](const Halcyra::ObjectsSpawnNode& node) { return node.Id == id; });
    if (!held) factory.Nodes.push_back({name, id, Engine::Templates::Get(name), kPooled});
}

}  // namespace

void RegisterTemplates() {
    // The check matters because registering a name again would replace its builder: one registered
    // earlier under the same name is kept.
    if (!Engine::Templates::Has(Simple)) Engine::Templates::Register(Simple, BuildSimple);
    if (!Engine::Templates::Has(Tuning)) Engine::Templates::Register(Tuning, BuildTuning);
    if (!Engine::Templates::Has(Garage::UI::InteractionPanel::kTemplate)) Garage::UI::InteractionPanel::RegisterTemplate();
}

void AddSpawnNodes(Halcyra::FactorySpawn& factory) {
    RegisterTemplates();
    AddNode(factory, ObjectsId::SimpleWorlEntityInfoWidget, Simple);
    AddNode(factory, ObjectsId::TuningWorldEntityInfoWidget, Tuning);
}

}  // namespace Boltwick::Game::WorldWidgetTemplates
