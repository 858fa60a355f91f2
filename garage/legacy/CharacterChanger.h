#pragma once
// The legacy garage's walking character and its choice:
//  - CharacterChanger: swaps the walking character for a copy of another template at the same
//    place, points the free-look camera at it and hands it to the vehicle package's
//    enter-and-exit manager as its walking player
//  - UIChangeCharPanel: the dropdown that chooses the character
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "garage/legacy/GarageCars.h"

class CharacterChanger : public Engine::Component {
public:
    // Indexed by CharacterEnum.
    std::vector<Engine::Ref<Engine::SceneObject>> CharacterTemplates;
    Engine::Ref<Engine::Transform> CurrentCharTransform;
    CharacterEnum CurrentCharacter = CharacterEnum::Kestro;
    // The free-look rig: a virtual camera following the character.
    Engine::Ref<Engine::VirtualCamera> freeLookCam;

    void ChangeCharacter(CharacterEnum character);
    // The current character goes where the old one stood (the origin without one). A character
    // without a template is logged and changes nothing.
    void SetCharacter();
    // Waits for the end of three frames, then hands the current character over to the manager;
    // nothing while the changer's object is inactive.
    void SetNewEnterExitPlayer();

private:
    void HandOver();
};

class UIChangeCharPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Dropdown> Dropdown;
    Engine::Ref<::CharacterChanger> CharacterChanger;

    // Shows the panel with the dropdown on the current character.
    void Show();
    void SelectFromDropdown();
    void Select(CharacterEnum character);
};
