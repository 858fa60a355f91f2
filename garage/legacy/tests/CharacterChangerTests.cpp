// The legacy character choice: the swap keeps the place, the camera follows the new character,
// the enter-and-exit manager gets it, and the dropdown panel drives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/EnterExitManager.h"
#include "garage/legacy/CharacterChanger.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::SceneObject;

// Builds a scene with a standing Kestro, two templates, a manager and a camera, so that a swap can
// be watched from outside the changer. The member current keeps referring to the first character
// after the changer has moved on.
class CharacterChangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both templates carry an EnterExitPlayer, the component the tests expect the manager to
        // receive as its walking player.
        for (const char* name : {"Kestro", "Pradek"})
            Engine::Templates::Register(name, [](SceneObject& root) { root.AddComponent<Engine::EnterExitPlayer>(); });
        manager = SceneObject::Create("EnterExit")->AddComponent<Engine::EnterExitManager>();
        camera = SceneObject::Create("FreeLook")->AddComponent<Engine::VirtualCamera>();
        current = Engine::Instantiate(Engine::Templates::Get("Kestro"));
        // The place and turn differ from the origin, so a copy that did not take them over would
        // fail the checks.
        current->transform()->SetPosition({2, 0, 5});
        current->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
        changer = SceneObject::Create("Changer")->AddComponent<CharacterChanger>();
        changer->CharacterTemplates = {Engine::Templates::Get("Kestro"), Engine::Templates::Get("Pradek")};
        changer->CurrentCharTransform = current->transform();
        changer->freeLookCam = camera;
    }

    Engine::Testing::SteppedLoop loop;
    Engine::EnterExitManager* manager = nullptr;
    Engine::VirtualCamera* camera = nullptr;
    Engine::Ref<SceneObject> current;
    CharacterChanger* changer = nullptr;
};

TEST_F(CharacterChangerTest, TheNewCharacterTakesTheOldOnesPlaceCameraAndManager) {
    changer->ChangeCharacter(CharacterEnum::Pradek);
    loop.Step();
    // By the end of the step the old character is gone, and the reference to it reads null.
    EXPECT_EQ(current.Get(), nullptr);
    Engine::Transform* now = changer->CurrentCharTransform.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->gameObject()->Name(), "Pradek");
    EXPECT_LT(Engine::Vector3::Distance(now->Position(), {2, 0, 5}), 1e-5f);
    EXPECT_NEAR(now->EulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(camera->Follow(), now);
    EXPECT_EQ(manager->WalkingPlayer(), now->gameObject()->GetComponent<Engine::EnterExitPlayer>());
    EXPECT_EQ(changer->CurrentCharacter, CharacterEnum::Pradek);
}

TEST_F(CharacterChangerTest, ACharacterWithoutATemplateChangesNothing) {
    Engine::Testing::LogCapture log;
    // CharacterTemplates holds indices 0 and 1, so 5 has no template.
    changer->ChangeCharacter(static_cast<CharacterEnum>(5));
    loop.Step();
    EXPECT_NE(current.Get(), nullptr);
    EXPECT_EQ(changer->CurrentCharTransform.Get(), current->transform());
    // SetUp gives the manager no walking player, so null here shows that no hand-over took place.
    EXPECT_EQ(manager->WalkingPlayer(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "no template for character 5"), 1);
}

TEST_F(CharacterChangerTest, TheDelayedHandOverWaitsForTheEndOfThreeFrames) {
    changer->SetNewEnterExitPlayer();
    loop.Frames(2);
    // Two frames have ended and the hand-over is still waiting; the step below ends the third.
    EXPECT_EQ(manager->WalkingPlayer(), nullptr);
    loop.Step();
    // No swap was asked for, so the manager receives the character that SetUp placed.
    EXPECT_EQ(manager->WalkingPlayer(), current->GetComponent<Engine::EnterExitPlayer>());
}

TEST_F(CharacterChangerTest, ThePanelShowsTheCurrentCharacterAndChangesToTheChosenOne) {
    Engine::RectTransform* panelRect = Engine::CreateUIObject("ChangeChar");
    // The panel starts hidden, so that being active further down is the work of Show.
    panelRect->gameObject()->SetActive(false);
    auto* panel = panelRect->gameObject()->AddComponent<UIChangeCharPanel>();
    auto* dropdown = Engine::CreateUIObject("Dropdown", panelRect)->gameObject()->AddComponent<Engine::Dropdown>();
    dropdown->AddOptions({"Kestro", "Pradek"});
    panel->Dropdown = dropdown;

    // Without a changer the panel only shows itself.
    panel->Show();
    EXPECT_TRUE(panelRect->gameObject()->ActiveSelf());
    // There is no changer to take the choice yet, so the standing character stays.
    panel->Select(CharacterEnum::Pradek);
    EXPECT_NE(current.Get(), nullptr);

    panel->CharacterChanger = changer;
    // The field is set directly, without a swap, so the dropdown's value of 1 has to come from
    // Show reading it.
    changer->CurrentCharacter = CharacterEnum::Pradek;
    panel->Show();
    EXPECT_EQ(dropdown->Value(), 1);
    dropdown->SetValue(0);
    // Called by hand in place of a user's choice, after the dropdown went back to 0, the index of
    // Kestro.
    panel->SelectFromDropdown();
    loop.Step();
    ASSERT_NE(changer->CurrentCharTransform.Get(), nullptr);
    EXPECT_EQ(changer->CurrentCharTransform->gameObject()->Name(), "Kestro");
    // This was Pradek before the choice, so Kestro shows that the selection reached the changer.
    EXPECT_EQ(changer->CurrentCharacter, CharacterEnum::Kestro);
}

}  // namespace
