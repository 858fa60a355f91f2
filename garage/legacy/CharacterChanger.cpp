/*
 * Swaps the walking character for a copy of a template and gives its player component to the
 * enter-exit manager. The panel passes a dropdown choice to ChangeCharacter, which stores it and
 * has SetCharacter do the swap. CurrentCharTransform links the steps: the swap replaces it, and
 * HandOver reads the new character from it.
 */
#include "garage/legacy/CharacterChanger.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Routines.h"
#include "engine/vehicle/EnterExitManager.h"

void CharacterChanger::ChangeCharacter(CharacterEnum character) {
    CurrentCharacter = character;
    SetCharacter();
}

void CharacterChanger::SetCharacter() {
    // The enum value is the template index. With 3 templates, 2 is the last valid value and 3 ends
    // in the warning; a negative value becomes a huge unsigned number and fails the same test.
    const auto index = static_cast<std::size_t>(CurrentCharacter);
    Engine::SceneObject* source = index < CharacterTemplates.size() ? CharacterTemplates[index].Get() : nullptr;
    if (source == nullptr) {
        Engine::Log::Warning(fmt::format("[CharacterChanger] no template for character {}", static_cast<int>(CurrentCharacter)));
        // Leaving before the Destroy below keeps the present character in the scene when the
        // template is missing.
        return;
    }
    // The old place has to be read before the old object is destroyed. With no old character the
    // copy stands at the origin, unrotated.
    Engine::Vector3 position = Engine::Vector3::Zero();
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    if (Engine::Transform* current = CurrentCharTransform.Get()) {
        position = current->Position();
        rotation = current->Rotation();
        Engine::Object::Destroy(current->gameObject());
    }
    Engine::Ref<Engine::SceneObject> copy = Engine::Instantiate(source);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    CurrentCharTransform = copy->transform();
    if (auto* camera = freeLookCam.Get()) camera->SetFollow(copy->transform());
    HandOver();
}

void CharacterChanger::SetNewEnterExitPlayer() {
    if (!gameObject()->ActiveInHierarchy()) return;
    // The hand-over runs three frame ends later, and the changer may be destroyed meanwhile, so
    // the routine holds a Ref and checks it.
    Engine::Ref<CharacterChanger> self(this);
    Engine::StartRoutine(this, [self]() -> Engine::Task<void> {
        for (int frame = 0; frame < 3; ++frame) co_await Engine::EndOfFrame();
        if (auto* changer = self.Get()) changer->HandOver();
    });
}

void CharacterChanger::HandOver() {
    Engine::Transform* current = CurrentCharTransform.Get();
    Engine::EnterExitManager* manager = Engine::EnterExitManager::Instance();
    if (current == nullptr || manager == nullptr) return;
    manager->SetWalkingPlayer(current->gameObject()->GetComponent<Engine::EnterExitPlayer>());
}

void UIChangeCharPanel::Show() {
    gameObject()->SetActive(true);
    auto* changer = CharacterChanger.Get();
    auto* dropdown = Dropdown.Get();
    // Enum values and dropdown positions are cast into each other here and in SelectFromDropdown,
    // so the options must keep the order of the enum.
    if (changer != nullptr && dropdown != nullptr) dropdown->SetValue(static_cast<int>(changer->CurrentCharacter));
}

void UIChangeCharPanel::SelectFromDropdown() {
    if (auto* dropdown = Dropdown.Get()) Select(static_cast<CharacterEnum>(dropdown->Value()));
}

void UIChangeCharPanel::Select(CharacterEnum character) {
    if (auto* changer = CharacterChanger.Get()) changer->ChangeCharacter(character);
}
