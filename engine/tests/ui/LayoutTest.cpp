/*
 * Checks where the layout groups, the content size fitter and the layout rebuilder put rects,
 * using small trees built in code and sizes that can be added up by hand. Most expected places are
 * in screen pixels, with the centre of the screen at (960, 540). Adding, hiding or changing
 * something takes effect when loop.Step() ends the frame, unless a test asks for
 * ForceRebuildLayoutImmediate. Tests that loop over cases destroy their panel and step once more,
 * so that each case starts without the last one's.
 */
#include <stdexcept>

#include "UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

class LayoutTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    // A panel centred on the screen.
    RectTransform* Panel(Vector2 size) { return MakeRect(canvas->transform(), "Panel", {0, 0}, size); }
    RectTransform* Row(RectTransform* parent, const std::string& name, float preferredHeight) {
        // The 10 x 10 shows whether a group has sized the row: only the preferred height is a wish
        // the layout takes into account.
        RectTransform* rt = MakeRect(parent, name, {0, 0}, {10, 10});
        rt->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(preferredHeight);
        return rt;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(LayoutTest, VerticalLayoutPlacesThreeChildrenInOrderAtTheEndOfTheFrame) {
    RectTransform* panel = Panel({300, 400});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The first two values are the left and right padding, which leave the rows 280 of the 300
    // width; the last two are top and bottom.
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    RectTransform* rows[] = {Row(panel, "A", 50), Row(panel, "B", 50), Row(panel, "C", 50)};

    // Nothing moves until the frame ends.
    ExpectNear(rows[2]->WorldCenter(), {960, 540, 0});
    loop.Step();
    // Top of the panel is at 740; each row is 50 high under 20 of padding, 5 apart.
    const float centres[] = {695, 640, 585};
    for (int i = 0; i < 3; ++i) {
        // The first row's centre is 740 - 20 - 25 = 695, and each further one is 55 lower, a row
        // and a gap.
        ExpectNear(rows[i]->WorldCenter(), {960, centres[i], 0});
        ExpectNear(rows[i]->Size(), {280, 50});
    }
}

TEST_F(LayoutTest, HorizontalLayoutAlignsFixedSizeChildren) {
    struct Case {
        TextAnchor alignment;
        Vector3 firstCentre;
    } cases[] = {
        {TextAnchor::UpperLeft, {835, 565, 0}},     // packed left, top edge at 590
        {TextAnchor::MiddleCenter, {900, 540, 0}},  // 170 wide content centred in 300
        {TextAnchor::LowerRight, {965, 515, 0}},    // packed right, bottom edge at 490
    };
    for (const auto& c : cases) {
        RectTransform* panel = Panel({300, 100});
        auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // With control and expansion off, the group only places the children and they keep their
        // 50 x 50. The spare 130 x 50 of the panel is then left for the alignment to deal with.
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetSpacing(10);
        group->SetChildAlignment(c.alignment);
        RectTransform* first = MakeRect(panel, "A", {0, 0}, {50, 50});
        MakeRect(panel, "B", {0, 0}, {50, 50});
        RectTransform* third = MakeRect(panel, "C", {0, 0}, {50, 50});
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        ExpectNear(first->WorldCenter(), c.firstCentre);
        // The third child starts two widths and two gaps after the first, 2 * 50 + 2 * 10 = 120,
        // whatever the alignment.
        ExpectNear(third->WorldCenter(), c.firstCentre + Vector3{120, 0, 0});
        SceneObject::Destroy(panel->gameObject());
        loop.Step();
    }
}

TEST_F(LayoutTest, AddedOrHiddenChildrenAreLaidOutAgainAtTheEndOfTheFrame) {
    RectTransform* panel = Panel({300, 400});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Row(panel, "A", 100);
    RectTransform* b = Row(panel, "B", 100);
    loop.Step();
    ExpectNear(b->WorldCenter(), {960, 590, 0});

    RectTransform* c = Row(panel, "C", 100);
    loop.Step();
    ExpectNear(c->WorldCenter(), {960, 490, 0});

    // A hidden child gives up its slot, so B and C each move up by one row of 100.
    a->gameObject()->SetActive(false);
    loop.Step();
    ExpectNear(b->WorldCenter(), {960, 690, 0});
    ExpectNear(c->WorldCenter(), {960, 590, 0});
}

TEST_F(LayoutTest, ForceRebuildWorksAtOnceAndThrowsForANullOrDestroyedRect) {
    RectTransform* panel = Panel({300, 400});
    panel->gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    RectTransform* a = Row(panel, "A", 100);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ExpectNear(a->WorldCenter(), {960, 690, 0});

    EXPECT_THROW(LayoutRebuilder::ForceRebuildLayoutImmediate(nullptr), std::invalid_argument);
    // The raw pointer would dangle once the object is gone. The Ref turns empty instead, which is
    // how the destroyed rect can be passed on below.
    Ref<RectTransform> gone(a);
    SceneObject::Destroy(a->gameObject());
    loop.Step();
    ASSERT_FALSE(gone);
    EXPECT_THROW(LayoutRebuilder::ForceRebuildLayoutImmediate(gone), std::invalid_argument);
}

TEST_F(LayoutTest, ContentSizeFitterSizesTextByTheCharacterMetric) {
    RectTransform* label = MakeRect(canvas->transform(), "Price", {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    // The markup is not measured as typed: its 21 characters would be 210 wide, while the expected
    // 50 is five characters of 10.
    text->SetText("1500 <sprite index=0>");
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    loop.Step();
    ExpectNear(label->Size(), {50, 20});

    // The longest line again has five characters, so the width stays at 50 and only the height
    // doubles.
    text->SetText("two\nlines");
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 1);
    loop.Step();
    ExpectNear(label->Size(), {50, 40});
}

TEST_F(LayoutTest, FittedVerticalGroupGrowsWithItsRows) {
    RectTransform* list = Panel({300, 10});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 5, 5});
    group->SetSpacing(10);
    // The fitter sets the height to what the group asks for, here 150, so the panel's initial 10
    // has no say.
    list->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (const char* name : {"A", "B", "C"}) Row(list, name, 40);
    loop.Step();
    EXPECT_NEAR(list->Size().y, 5 + 40 * 3 + 10 * 2 + 5, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        Vector3 fifthCentre;  // the fifth child, in the third row
    } cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, {960 - 105 + 50, 540 + 85 - 25 - 120, 0}},   // left column
        {GridLayoutGroup::Corner::UpperRight, {960 + 105 - 50, 540 + 85 - 25 - 120, 0}},  // right column
        {GridLayoutGroup::Corner::LowerLeft, {960 - 105 + 50, 540 - 85 + 25 + 120, 0}},   // rows count upwards
    };
    for (const auto& c : cases) {
        // 2 columns of 100 x 50 cells, 10 apart: 210 x 170 of content, centred.
        RectTransform* panel = Panel({210, 170});
        auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(2);
        grid->SetStartCorner(c.corner);
        grid->SetChildAlignment(TextAnchor::MiddleCenter);
        RectTransform* fifth = nullptr;
        // The loop leaves the last child in `fifth`. Filling two columns row by row puts index 4
        // in the first column of the third row, two steps of 60 (cell and gap) from the start
        // corner, hence the 120 above.
        for (int i = 0; i < 5; ++i) fifth = MakeRect(panel, "Cell" + std::to_string(i), {0, 0}, {1, 1});
        loop.Step();
        ExpectNear(fifth->WorldCenter(), c.fifthCentre);
        ExpectNear(fifth->Size(), {100, 50});
        SceneObject::Destroy(panel->gameObject());
        loop.Step();
    }
}

TEST_F(LayoutTest, DisabledGroupLeavesItsChildrenWhereTheyAre) {
    RectTransform* panel = Panel({300, 400});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Row(panel, "A", 100);
    loop.Step();
    group->SetEnabled(false);
    // Changed while the group is off. Adding B as well gives the next frame a reason to lay the
    // panel out, and neither child may be moved by it.
    a->SetAnchoredPosition({33, -44});
    RectTransform* b = Row(panel, "B", 100);
    loop.Step();
    ExpectNear(a->AnchoredPosition(), {33, -44});
    ExpectNear(b->WorldCenter(), {960, 540, 0});

    group->SetEnabled(true);
    // The hand-set position is lost as soon as the group works again: A returns to the top slot,
    // 740 - 50 = 690.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ExpectNear(a->WorldCenter(), {960, 690, 0});
}
