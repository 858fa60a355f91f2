/*
 * Builds small canvases and compares the text listing of the UI with exact strings, so both the
 * choice of widgets and the wording of each line are pinned. One test mixes widgets that must be
 * listed with ones that must be left out and checks the whole listing. The other takes the entries
 * twice around a change of sort order and position, to show that the second call reads the UI as
 * it then stands.
 */
#include "UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

class UITextViewTest : public UiFixture {
protected:
    Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 offset = {0, 0}) {
        auto* t = MakeRect(parent, name, offset, {200, 40})->gameObject()->AddComponent<Text>();
        t->SetText(text);
        return t;
    }
};

}  // namespace

TEST_F(UITextViewTest, ListsExactlyTheVisibleWidgetsOfTheActiveCanvasesInSortOrder) {
    Canvas* hud = MakeCanvas("HUD", 1);
    Canvas* menu = MakeCanvas("Menu", 0);
    Canvas* debug = MakeCanvas("Debug", 5);
    MakeButton(debug->transform(), "Cheat", {0, 0}, {100, 40}, "Cheat");
    // A disabled canvas drops out together with its button, so neither is in the expected text.
    debug->SetEnabled(false);

    Transform* m = menu->transform();
    Label(m, "Title", "Garage", {0, 400});
    MakeButton(m, "Play", {0, 300}, {200, 80}, "Play");
    MakeButton(m, "Shop", {0, 200}, {200, 80}, "Shop 1500 <sprite index=0>")->SetInteractable(false);
    MakeButton(m, "Hidden", {0, 100}, {200, 80}, "Hidden")->gameObject()->SetActive(false);
    // Centred 3000 pixels to the right and 200 wide, it starts at 2900, far past the screen edge
    // 960 pixels from the centre.
    MakeButton(m, "Away", {3000, 0}, {200, 80}, "Away");
    RectTransform* faded = MakeFull(m, "Faded");
    // The button under this group has no alpha of its own at 0; it is left out because of its
    // parent.
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    MakeButton(faded, "Ghost", {0, 0}, {200, 80}, "Ghost");
    Label(m, "Empty", "");
    Label(m, "Off", "switched off")->SetEnabled(false);

    RectTransform* soundRt = MakeRect(m, "Sound", {0, -100}, {200, 40});
    soundRt->gameObject()->AddComponent<Toggle>()->SetIsOn(true);
    Label(soundRt, "Label", "Sound");
    MakeRect(m, "Volume", {0, -200}, {200, 40})->gameObject()->AddComponent<Slider>()->SetValue(0.5f);
    RectTransform* nameRt = MakeRect(m, "Name", {0, -300}, {200, 40});
    auto* field = nameRt->gameObject()->AddComponent<InputField>();
    // The two child labels belong to the field: the listing has one input line and no separate
    // text lines for them.
    field->SetTextComponent(Label(nameRt, "Text", ""));
    field->SetPlaceholder(Label(nameRt, "Placeholder", "Enter name"));
    field->SetText("Bob");

    Label(hud->transform(), "Lap", "Lap 1/3");

    EXPECT_EQ(UITextView::Describe(),
              "canvas \"Menu\" overlay order=0\n"
              "  text \"Menu/Title\" \"Garage\"\n"
              "  button \"Menu/Play\" \"Play\" enabled\n"
              "  button \"Menu/Shop\" \"Shop 1500 <sprite index=0>\" disabled\n"
              "  toggle \"Menu/Sound\" \"Sound\" on enabled\n"
              "  slider \"Menu/Volume\" value=0.5 enabled\n"
              "  input \"Menu/Name\" \"Bob\" enabled\n"
              "canvas \"HUD\" overlay order=1\n"
              "  text \"HUD/Lap\" \"Lap 1/3\"\n");
}

TEST_F(UITextViewTest, FollowsTheLiveUi) {
    Canvas* a = MakeCanvas("A", 0);
    Canvas* b = MakeCanvas("B", 1);
    Button* play = MakeButton(a->transform(), "Play", {0, 0}, {200, 80}, "Play");
    Text* status = MakeRect(b->transform(), "Status", {0, 0}, {200, 40})->gameObject()->AddComponent<Text>();
    status->SetText("two\nlines \"quoted\"");

    auto entries = UITextView::Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(UITextView::Line(entries[3]), "text \"B/Status\" \"two\\nlines \\\"quoted\\\"\"");
    // Canvas is the index of the owning canvas entry: A is 0, its button 1, B 2 and the status
    // text 3.
    EXPECT_EQ(entries[3].Canvas, 2);

    // Order -1 puts B ahead of A, and the moved button is off screen, which leaves B, its text and
    // A.
    b->SetSortingOrder(-1);
    play->GetRectTransform()->SetAnchoredPosition({5000, 0});
    entries = UITextView::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Path, "B");
    EXPECT_EQ(entries[2].Kind, "canvas");
    EXPECT_EQ(entries[2].Path, "A");
}
