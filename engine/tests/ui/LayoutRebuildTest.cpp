// The end-of-frame layout rebuild works only where something changed: these tests hold its
// result to that of a layout made from scratch, and check that the sizes it keeps between
// frames and the components it finds follow every change.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Window (fitted, vertical) / List (vertical) / Row0..2 (horizontal) / Cell0..1 (vertical) /
// Label (text); Row0 also holds an Icon (image).
struct Window {
    RectTransform* root = nullptr;
    // Kept so that a case can resize the icon's sprite after the window is built. Each window has
    // its own, so resizing the settled window's sprite leaves the fresh one alone.
    std::shared_ptr<Sprite> sprite;

    RectTransform* At(const std::string& path) const {
        // A transform that is not a RectTransform comes back as null. The callers use the result
        // unchecked, so their paths must match the names given in BuildWindow.
        return dynamic_cast<RectTransform*>(root->Find(path));
    }
    Text* LabelAt(const std::string& cell) const {
        return At(cell + "/Label")->gameObject()->GetComponent<Text>();
    }
};

Window BuildWindow(Transform* canvas) {
    Window w;
    // The 10 x 10 is only a start: the fitter below replaces it with the size the content asks
    // for.
    w.root = MakeRect(canvas, "Window", {0, 0}, {10, 10});
    auto* group = w.root->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({5, 5, 5, 5});
    group->SetSpacing(2);
    group->SetChildForceExpandHeight(false);
    auto* fitter = w.root->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* list = CreateUIObject("List", w.root);
    list->gameObject()->AddComponent<VerticalLayoutGroup>()->SetSpacing(3);
    for (int r = 0; r < 3; ++r) {
        RectTransform* row = CreateUIObject("Row" + std::to_string(r), list);
        row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(4);
        for (int c = 0; c < 2; ++c) {
            RectTransform* cell = CreateUIObject("Cell" + std::to_string(c), row);
            cell->gameObject()->AddComponent<VerticalLayoutGroup>()->SetPadding({1, 1, 1, 1});
            RectTransform* label = CreateUIObject("Label", cell);
            auto* text = label->gameObject()->AddComponent<Text>();
            text->SetFontSize(20);
            // Four characters at font size 20 make a label of 40 x 20, so with 1 of padding all
            // round a cell asks for 42 x 22. Two cells and the spacing of 4 make Row1 and Row2 ask
            // for a width of 88.
            text->SetText("r" + std::to_string(r) + "c" + std::to_string(c));
        }
    }
    w.sprite = Sprite::Create("Icon", {30, 30});
    // The icon comes after both cells in Row0, which therefore has three children and two gaps.
    RectTransform* icon = CreateUIObject("Icon", w.At("List/Row0"));
    icon->gameObject()->AddComponent<Image>()->SetSprite(w.sprite);
    return w;
}

// Where every active rect of a subtree is, as plain reads see it (no refresh on the way).
struct Placed {
    std::string path;
    Vector3 position;
    Rect rect;
};

void Collect(const RectTransform* rt, std::vector<Placed>& out) {
    const SceneObject* o = rt->gameObject();
    // An inactive object ends the walk for its whole subtree, so hiding or destroying something
    // shortens the list instead of leaving stale places in it.
    if (!o->ActiveInHierarchy()) return;
    out.push_back({o->Path(), rt->Position(), rt->GetRect()});
    // Parents come before their children and siblings in their current order, so a change of
    // sibling order also changes the order of the snapshot.
    for (auto& child : o->Children())
        if (auto* c = dynamic_cast<const RectTransform*>(child->transform())) Collect(c, out);
}

std::vector<Placed> Snapshot(const RectTransform* root) {
    std::vector<Placed> out;
    Collect(root, out);
    return out;
}

bool Near(float a, float b) {
    // Places are compared with a tolerance because the partial and the full rebuild may add up the
    // same sizes in a different order and round differently.
    return std::fabs(a - b) <= 1e-3f;
}

bool SamePlaces(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    // Entries are paired by index, so both snapshots need the same objects in the same order. A
    // missing or extra rect is a difference in itself.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Placed &p = a[i], &q = b[i];
        if (p.path != q.path || !Near(p.position.x, q.position.x) || !Near(p.position.y, q.position.y) ||
            !Near(p.rect.x, q.rect.x) || !Near(p.rect.y, q.rect.y) || !Near(p.rect.width, q.rect.width) ||
            !Near(p.rect.height, q.rect.height))
            return false;
    }
    return true;
}

std::string Describe(const std::vector<Placed>& places) {
    std::string out;
    for (auto& p : places)
        out += p.path + " at (" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) +
               ") size " + std::to_string(p.rect.width) + " x " + std::to_string(p.rect.height) + "\n";
    return out;
}

class LayoutRebuildTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    Canvas* canvas = nullptr;
};

}  // namespace

// Each case applies one change to a window that has already settled and to a new one that was
// never laid out, then runs one frame. What the first recomputes in part and the second in full
// must agree for every active rect. A new case must move something and must work on both windows,
// as the same function is called for each.
TEST_F(LayoutRebuildTest, AChangeAnywhereInANestedLayoutEndsWhereAFreshLayoutWouldInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(Window&)> change;
        // Whether a size asked of the window right after the change already counts it.
        bool sizesAtOnce;
    } cases[] = {
        {"a deep label widens",
         [](Window& w) { w.LabelAt("List/Row1/Cell1")->SetText("a much longer label"); }, true},
        {"a deep label takes a second line",
         [](Window& w) { w.LabelAt("List/Row2/Cell0")->SetText("two\nlines"); }, true},
        {"a deep label's font grows", [](Window& w) { w.LabelAt("List/Row0/Cell0")->SetFontSize(31); }, true},
        {"a deep cell asks for more height",
         [](Window& w) {
             // The cell's own group asks for a height of 22, the label's 20 and 1 of padding above
             // and below. The window grows only if the element's 70 is taken over that.
             w.At("List/Row2/Cell0")->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(70);
         },
         true},
        {"a row spaces its cells wider",
         [](Window& w) {
             // Row0 has two gaps, so going from 4 to 25 makes it ask for 42 more.
             w.At("List/Row0")->gameObject()->GetComponent<HorizontalLayoutGroup>()->SetSpacing(25);
         },
         true},
        {"a label is added deep down",
         [](Window& w) {
             RectTransform* extra = CreateUIObject("Extra", w.At("List/Row1/Cell0"));
             extra->gameObject()->AddComponent<Text>()->SetText("added later");
         },
         true},
        {"a deep label is hidden",
         [](Window& w) { w.At("List/Row2/Cell1/Label")->gameObject()->SetActive(false); }, true},
        {"a row is destroyed", [](Window& w) { SceneObject::Destroy(w.At("List/Row1")->gameObject()); },
         true},
        {"the icon's sprite takes a new size",
         [](Window& w) {
             // Only the sprite is touched here, not the Image that shows it, so the change has to
             // find its way from the sprite to the layout.
             w.sprite->SetSize({64, 48});
         },
         true},
        // The next rebuild puts a child moved by hand back, as a rebuild from scratch would.
        {"a row is moved by hand, then another row's label widens",
         [](Window& w) {
             // Moving Row0 leaves the sizes as they were; it is the longer label in Row2 that
             // changes the window's size. Row0 must still be placed again, although nothing inside
             // it changed.
             w.At("List/Row0")->SetAnchoredPosition({500, 500});
             w.LabelAt("List/Row2/Cell1")->SetText("a much longer label");
         },
         true},
        // Sibling moves and reparenting tell nobody: the groups see them at the end of the frame.
        {"cells swap places", [](Window& w) { w.At("List/Row1/Cell1")->SetAsFirstSibling(); }, false},
        {"a row moves out, keeping its local values",
         [](Window& w) { w.At("List/Row2")->SetParent(w.root->Parent(), false); }, false},
        {"a cell moves to another row",
         [](Window& w) { w.At("List/Row0/Cell0")->SetParent(w.At("List/Row2"), false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both windows are made under the same canvas with the same name and position, so their
        // paths and places can be compared directly.
        Window settled = BuildWindow(canvas->transform());
        loop.Step();
        // Taken after a full frame, so that the sizes kept between frames are filled in before the
        // change. Without that step the first window would be as new as the second and the
        // comparison would prove nothing.
        const auto before = Snapshot(settled.root);
        c.change(settled);
        // The same window made in its final state and laid out once.
        Window fresh = BuildWindow(canvas->transform());
        c.change(fresh);
        if (c.sizesAtOnce) {
            // Asked before the frame runs, while the settled window still has its old places. A
            // kept size that the change failed to drop would show here as a difference on one of
            // the axes.
            for (int axis = 0; axis < 2; ++axis)
                EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(settled.root, axis),
                                LayoutUtility::GetPreferredSize(fresh.root, axis));
        }
        loop.Step();
        const auto after = Snapshot(settled.root);
        // Guards the case itself: a change without effect would make the comparison with the fresh
        // window pass for nothing.
        EXPECT_FALSE(SamePlaces(before, after)) << "the change moved nothing:\n" << Describe(after);
        EXPECT_TRUE(SamePlaces(after, Snapshot(fresh.root))) << "settled:\n"
                                                             << Describe(after) << "fresh:\n"
                                                             << Describe(Snapshot(fresh.root));
        // Nothing is left for a later frame.
        EXPECT_EQ(LayoutRebuilder::PendingCount(), 0);
        // A second frame without any change must leave the settled window where it is, so the
        // result did not depend on being reached in two passes.
        loop.Step();
        EXPECT_TRUE(SamePlaces(after, Snapshot(settled.root)));
        // Destroyed objects go when the next frame runs, hence the step before the next case
        // builds its windows.
        for (SceneObject* o : {settled.root->gameObject(), fresh.root->gameObject()}) SceneObject::Destroy(o);
        loop.Step();
    }
}

TEST_F(LayoutRebuildTest, ADeepTextChangeReachesEveryAncestorsSizeInOneFrame) {
    // A fitted window over four nested groups, one child each, alternately vertical and
    // horizontal, each with 2 of padding all round; the label at the bottom.
    RectTransform* window = MakeRect(canvas->transform(), "Window", {0, 0}, {10, 10});
    // The fitter sits on the outermost rect, so the label's size has to pass up through each group
    // before the window can take its own, and the new sizes then pass down again.
    auto* fitter = window->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> chain{window};
    for (int depth = 0; depth < 4; ++depth) {
        // Depth 0 puts the first group on the window itself, which is already in the chain. The
        // other three make Level1 to Level3, each under the one before, so the chain ends with
        // four rects.
        RectTransform* rt =
            depth == 0 ? window : CreateUIObject("Level" + std::to_string(depth), chain.back());
        // The two branches give pointers to different classes, so one is cast to the common base
        // to give the conditional expression a type.
        LayoutGroup* g =
            depth % 2 ? static_cast<LayoutGroup*>(rt->gameObject()->AddComponent<HorizontalLayoutGroup>())
                      : rt->gameObject()->AddComponent<VerticalLayoutGroup>();
        g->SetPadding({2, 2, 2, 2});
        if (depth > 0) chain.push_back(rt);
    }
    RectTransform* label = CreateUIObject("Label", chain.back());
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("1500");
    loop.Step();
    // 4 characters of 10 units, 20 high, and 4 of padding per level.
    for (size_t i = 0; i < chain.size(); ++i) {
        // Counts the groups from this rect down to the label, each adding 2 on both sides. The
        // window has four of them, 16 in all, and ends at 56 x 36; Level3 has one and ends at 44 x
        // 24.
        const float padding = 4.0f * static_cast<float>(chain.size() - i);
        ExpectNear(chain[i]->Size(), Vector2{40 + padding, 20 + padding});
    }

    // Ten more characters and a second line: every level grows by 100 x 20 in this frame.
    text->SetText("1500 coins\nto go");
    // One entry is pending for the one text, although the sizes of all the rects above it are
    // about to change.
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 1);
    loop.Step();
    // The width follows the longest line, the ten characters of "1500 coins", and the height is
    // two lines of 20. The window then comes to 116 x 56.
    ExpectNear(label->Size(), {100, 40});
    for (size_t i = 0; i < chain.size(); ++i) {
        const float padding = 4.0f * static_cast<float>(chain.size() - i);
        ExpectNear(chain[i]->Size(), Vector2{100 + padding, 40 + padding});
    }
}

// Each case takes one component through its life: absent, added, disabled, enabled again,
// destroyed. After each step a single frame must be enough for the measured size to switch between
// `on` and `off`, which fails if the rebuild keeps an old list of an object's components.
TEST_F(LayoutRebuildTest, LayoutComponentsAddedDisabledOrDestroyedAtRunTimeCountFromTheNextRebuild) {
    struct Case {
        const char* what;
        // Makes what the component acts on; returns the object it goes on.
        std::function<SceneObject*(Transform* panel)> build;
        // Called after a first frame without the component, so it is added to an object that has
        // already been through a rebuild.
        std::function<Component*(SceneObject*)> add;
        // Read after each frame; `before` runs before each frame.
        std::function<float(SceneObject*)> measure;
        // May be empty, and is then skipped. It is for a case whose size would otherwise keep the
        // value of the frame before.
        std::function<void(SceneObject*)> before;
        // The expected size with and without the component. In the first three cases `off` is 0:
        // the group or fitter that remains finds no preferred size and gives none.
        float on, off;
    } cases[] = {
        {"a layout element sizes its row in a group",
         [](Transform* panel) {
             auto* g = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
             // With expansion on, the row would take the panel's spare height and its size would
             // not show whether the element counts.
             g->SetChildForceExpandHeight(false);
             return MakeRect(panel, "Row", {0, 0}, {10, 10})->gameObject();
         },
         [](SceneObject* o) -> Component* {
             auto* le = o->AddComponent<LayoutElement>();
             le->SetPreferredHeight(60);
             return le;
         },
         [](SceneObject* o) { return dynamic_cast<RectTransform*>(o->transform())->Size().y; }, nullptr, 60,
         0},
        {"a text gives a fitted label its size",
         [](Transform* panel) {
             auto* label = MakeRect(panel, "Label", {0, 0}, {10, 10});
             label->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
                 ContentSizeFitter::FitMode::PreferredSize);
             return label->gameObject();
         },
         [](SceneObject* o) -> Component* {
             auto* t = o->AddComponent<Text>();
             t->SetFontSize(20);
             t->SetText("abcd");
             return t;
         },
         [](SceneObject* o) { return dynamic_cast<RectTransform*>(o->transform())->Size().x; }, nullptr, 40,
         0},
        {"a group gives a fitted panel the height of its rows",
         [](Transform* panel) {
             panel->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
                 ContentSizeFitter::FitMode::PreferredSize);
             for (const char* name : {"A", "B"})
                 MakeRect(panel, name, {0, 0}, {10, 10})
                     ->gameObject()
                     ->AddComponent<LayoutElement>()
                     ->SetPreferredHeight(30);
             return panel->gameObject();
         },
         [](SceneObject* o) -> Component* {
             auto* g = o->AddComponent<VerticalLayoutGroup>();
             // Two rows of 30 and one gap of 5 give the 65 expected.
             g->SetSpacing(5);
             return g;
         },
         [](SceneObject* o) { return dynamic_cast<RectTransform*>(o->transform())->Size().y; }, nullptr, 65,
         0},
        {"a fitter sizes its label to the text",
         [](Transform* panel) {
             auto* label = MakeRect(panel, "Label", {0, 0}, {10, 10});
             auto* t = label->gameObject()->AddComponent<Text>();
             t->SetFontSize(20);
             t->SetText("abcd");
             return label->gameObject();
         },
         [](SceneObject* o) -> Component* {
             auto* f = o->AddComponent<ContentSizeFitter>();
             f->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
             return f;
         },
         [](SceneObject* o) { return dynamic_cast<RectTransform*>(o->transform())->Size().x; },
         // Without a fitter the width stays as it is set.
         [](SceneObject* o) {
             // Once the fitter has made the label 40 wide, nothing would bring it back when the
             // fitter is off. Setting 10 before each frame makes the two states differ: the fitter
             // overrides it with 40, and without one it stays.
             dynamic_cast<RectTransform*>(o->transform())->SetSizeDelta({10, 10});
         },
         40, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {300, 400});
        SceneObject* target = c.build(panel);
        auto frame = [&] {
            if (c.before) c.before(target);
            loop.Step();
            return c.measure(target);
        };
        // The starting value has to be `off` already, or the later returns to it would not show
        // that the component's effect is gone.
        EXPECT_FLOAT_EQ(frame(), c.off);
        Component* added = c.add(target);
        EXPECT_FLOAT_EQ(frame(), c.on) << "added";
        // The component stays on the object here, so the rebuild has to look at its enabled state
        // and not just at its presence.
        added->SetEnabled(false);
        EXPECT_FLOAT_EQ(frame(), c.off) << "disabled";
        added->SetEnabled(true);
        EXPECT_FLOAT_EQ(frame(), c.on) << "enabled again";
        // Gone from the rebuild of the very frame it is destroyed in.
        Object::Destroy(added);
        EXPECT_FLOAT_EQ(frame(), c.off) << "destroyed";
        EXPECT_FLOAT_EQ(frame(), c.off) << "a frame later";
        SceneObject::Destroy(panel->gameObject());
        loop.Step();
    }
}

// No layout group or fitter is involved: Corner's place follows from the size, pivot and anchors
// of the two rects above it. In the unchanged case the panel's top-right corner is at (1160, 640),
// Inner's is 10 further in at (1150, 630), and Corner's is another 5 in at (1145, 625).
TEST_F(LayoutRebuildTest, RectsBelowAChangedRectFollowAtOnceWithoutAnyRefresh) {
    // Panel 400 x 200 at the centre; Inner stretched 10 inside it; Corner 50 x 50 hanging 5
    // inside Inner's top-right corner.
    struct Case {
        const char* what;
        std::function<void(RectTransform* panel, RectTransform* inner)> change;
        Vector3 corner;  // Corner's pivot (its top-right corner) in screen pixels
        Vector2 innerSize;
    } cases[] = {
        {"nothing", [](RectTransform*, RectTransform*) {}, {1145, 625, 0}, {380, 180}},
        {"the panel grows",
         [](RectTransform* p, RectTransform*) {
             // The panel grows evenly about its centre, so its top-right corner goes to (1260,
             // 690), and the insets of 10 and 5 lead to (1245, 675).
             p->SetSizeDelta({600, 300});
         },
         {1245, 675, 0},
         {580, 280}},
        {"the panel's pivot moves to its lower left",
         [](RectTransform* p, RectTransform*) {
             // The pivot stays at the screen's centre and the panel now extends right and up from
             // it, to (1360, 740). The size is untouched, so Inner keeps its 380 x 180.
             p->SetPivot({0, 0});
         },
         {1345, 725, 0},
         {380, 180}},
        {"the panel moves",
         [](RectTransform* p, RectTransform*) {
             p->SetAnchoredPosition({100, 0});
         },
         {1245, 625, 0},
         {380, 180}},
        {"the inner insets grow",
         [](RectTransform*, RectTransform* i) {
             // On a stretched rect the size delta is added to the parent's size: -60 leaves 340 x
             // 140, an inset of 30 on each side instead of 10.
             i->SetSizeDelta({-60, -60});
         },
         {1125, 605, 0},
         {340, 140}},
        {"the panel's right anchor moves to the screen's edge",
         [](RectTransform* p, RectTransform*) {
             // The anchors now span half the screen, 960, and the size delta of 400 comes on top,
             // which makes the panel 1360 wide. It is centred between the anchors at x 1440, so
             // its right edge is at 2120 and Corner's is 15 further in.
             p->SetAnchorMax({1, 0.5f});
         },
         {2105, 625, 0},
         {1340, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {400, 200});
        RectTransform* inner = MakeFull(panel, "Inner");
        inner->SetSizeDelta({-20, -20});
        RectTransform* corner = CreateUIObject("Corner", inner);
        corner->SetAnchorMin({1, 1});
        corner->SetAnchorMax({1, 1});
        corner->SetPivot({1, 1});
        corner->SetSizeDelta({50, 50});
        corner->SetAnchoredPosition({-5, -5});
        // A frame runs first so that the rects have been worked out once, and the reads after the
        // change cannot simply be first-time computations.
        loop.Step();
        c.change(panel, inner);
        // Plain transform reads: nothing in between brings them up to date.
        ExpectNear(corner->Position(), c.corner);
        ExpectNear(inner->Size(), c.innerSize);
        ExpectNear(corner->Size(), {50, 50});
        SceneObject::Destroy(panel->gameObject());
        loop.Step();
    }
}
