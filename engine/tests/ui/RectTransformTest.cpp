/*
 * Checks how anchors, pivot, offsets and parents place a UI rectangle on the screen, and how
 * screen points map back into it. Positions are compared with numbers worked out by hand for a
 * 1920 by 1080 screen, whose centre is (960, 540), with y growing upwards. On an overlay canvas,
 * world coordinates equal screen pixels, which lets the tests compare the two directly. The last
 * test needs no fixed numbers: it compares a rectangle read twice with a new one built in the same
 * place.
 */
#include "UiTestSupport.h"

#include "engine/core/Camera.h"
#include "testing/LogCapture.h"

using namespace Engine;
using namespace UiTest;

namespace {

class RectTransformTest : public UiFixture {
protected:
    // The canvas is an overlay one unless a test changes its mode, and it fills the screen.
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheScreenRectangleOnAnOverlayCanvas) {
    struct Case {
        // The size is the span between the anchors plus sizeDelta, and the pivot lies at the
        // anchor point plus the anchored position. Row one: the pivot is at (960 + 10, 540 + 20) =
        // (970, 560), and half of 100 by 50 below it gives the corner (920, 535). Row two: 1920 -
        // 20 by 1080 - 40 is 1900 by 1040, with its corner at (10, 20).
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Distances of the lower-left and upper-right corners from their own anchors. In row one
        // offsetMin is (10 - 50, 20 - 25) = (-40, -5) and offsetMax is (10 + 50, 20 + 25) = (60,
        // 45).
        Vector2 offsetMin, offsetMax;
        Vector3 position;    // world position = screen point of the pivot
        Vector3 lowerLeft;   // first world corner
    } cases[] = {
        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-40, -5}, {60, 45}, {970, 560, 0}, {920, 535, 0}},  // centred
        {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20}, {-10, -20}, {960, 540, 0}, {10, 20, 0}},  // stretched with insets
        {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 100}, {30, 40}, {130, 140}, {30, 40, 0}, {30, 40, 0}},  // bottom-left corner
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-55, -55}, {-5, -5}, {1915, 1075, 0}, {1865, 1025, 0}},  // top-right corner
    };
    for (const auto& c : cases) {
        RectTransform* rt = CreateUIObject("E", canvas->transform());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchored);
        rt->SetSizeDelta(c.sizeDelta);
        // Read after all five setters, because the offsets depend on pivot, anchored position and
        // size together.
        ExpectNear(rt->OffsetMin(), c.offsetMin);
        ExpectNear(rt->OffsetMax(), c.offsetMax);
        ExpectNear(rt->Position(), c.position);
        ExpectNear(rt->WorldCorners()[0], c.lowerLeft);
    }
}

TEST_F(RectTransformTest, SettingOneOffsetMovesOnlyThatCorner) {
    RectTransform* rt = MakeRect(canvas->transform(), "E", {10, 20}, {100, 50});
    // The rectangle starts with offsets (-40, -5) and (60, 45). Pulling the lower-left corner to
    // (-100, -100) must change both size and anchored position so that the other corner stays: 60
    // + 100 = 160 wide, 45 + 100 = 145 high.
    rt->SetOffsetMin({-100, -100});
    ExpectNear(rt->OffsetMin(), {-100, -100});
    ExpectNear(rt->OffsetMax(), {60, 45});
    ExpectNear(rt->Size(), {160, 145});

    rt->SetOffsetMax({100, 100});
    ExpectNear(rt->OffsetMin(), {-100, -100});
    // Corner 2 is the upper-right one; both anchors are at the screen centre.
    ExpectNear(rt->WorldCorners()[2], {960 + 100, 540 + 100, 0});
}

TEST_F(RectTransformTest, CanvasFollowsTheScreenSizeAndChildrenFollowTheirAnchors) {
    RectTransform* corner = CreateUIObject("TopRight", canvas->transform());
    // Both anchors sit in the canvas's top-right corner, so the rectangle moves with that corner:
    // 800 - 5 and 600 - 5 after the resize.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-5, -5});

    Application::SetScreenSize(800, 600);
    // The canvas takes over the new screen size during the frame.
    loop.Step();
    ExpectNear(canvas->GetRectTransform()->WorldCorners()[2], {800, 600, 0});
    // Read directly, without any UI call in between: the frame refreshed it.
    ExpectNear(corner->Position(), {795, 595, 0});
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredLayoutOrTheScreenPoint) {
    RectTransform* panel = MakeRect(canvas->transform(), "Panel", {300, 0}, {400, 400});

    RectTransform* local = MakeRect(canvas->transform(), "Local", {10, 20}, {50, 50});
    // With false the anchored position (10, 20) is kept and measured from the new parent, whose
    // centre is at (1260, 540), so the rectangle jumps to (1270, 560).
    local->SetParent(panel, false);
    ExpectNear(local->AnchoredPosition(), {10, 20});
    ExpectNear(local->WorldCenter(), {960 + 300 + 10, 540 + 20, 0});

    RectTransform* world = MakeRect(canvas->transform(), "World", {10, 20}, {50, 50});
    // With true the screen point (970, 560) is kept and the anchored position is worked out again:
    // 970 - 1260 = -290 and 560 - 540 = 20.
    world->SetParent(panel, true);
    ExpectNear(world->WorldCenter(), {970, 560, 0});
    ExpectNear(world->AnchoredPosition(), {-290, 20});
}

TEST_F(RectTransformTest, ScreenPointMapsToTheExpectedLocalPointAndBack) {
    // Covers x from 960 to 1160 and y from 540 to 640, with the pivot at (1060, 590). The lower
    // and left edges belong to the rectangle, the upper and right ones do not.
    RectTransform* rt = MakeRect(canvas->transform(), "E", {100, 50}, {200, 100});
    struct Case {
        Vector2 screen;
        Vector2 local;
        bool inside;
    } cases[] = {
        {{1060, 590}, {0, 0}, true},       // the pivot is the local origin
        {{960, 540}, {-100, -50}, true},   // lower-left corner is inside
        {{1160, 640}, {100, 50}, false},   // upper-right corner is outside
        {{1200, 700}, {140, 110}, false},  // beyond the rectangle
    };
    for (const auto& c : cases) {
        Vector2 local;
        // The mapping succeeds for points outside the rectangle too, since it works on the
        // rectangle's whole plane. Whether a point is inside is a separate question, asked below.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
        ExpectNear(local, c.local);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside);
        ExpectNear(canvas->LocalPointToScreenPoint(rt, c.local), c.screen);
    }
}

TEST_F(RectTransformTest, CameraCanvasMapsScreenPointsThroughItsCamera) {
    auto camObj = SceneObject::Create("Camera");
    // Placed away from the origin, so a mapping that ignored the camera's position would give
    // wrong points.
    camObj->transform()->SetPosition({5, 2, -10});
    auto* cam = camObj->AddComponent<Camera>();
    canvas->SetWorldCamera(cam);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    RectTransform* rt = MakeRect(canvas->transform(), "E", {100, 50}, {200, 100});

    // The canvas plane fills the view: a pixel is one canvas unit wherever the camera stands.
    Vector2 local;
    ASSERT_TRUE(canvas->ScreenPointToLocalPoint(rt, {1060, 590}, local));
    // The tolerance is wider than on an overlay canvas because the point goes through the camera's
    // projection.
    ExpectNear(local, {0, 0}, 1e-2f);
    ASSERT_TRUE(canvas->ScreenPointToLocalPoint(rt, {960, 540}, local));
    ExpectNear(local, {-100, -50}, 1e-2f);
    ExpectNear(canvas->LocalPointToScreenPoint(rt, {100, 50}), {1160, 640}, 1e-2f);
    // The camera stands at z = -10 and looks along positive z, so the canvas plane lies more than
    // 10 units in front of it.
    EXPECT_GT(rt->Position().z, 0.0f);

    // Behind the camera nothing is hit.
    camObj->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    // In world space the canvas no longer follows the camera. After the half turn the rectangle is
    // behind it, and the mapping returns false.
    canvas->SetRenderMode(RenderMode::WorldSpace);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {1060, 590}, cam, local));
}

TEST_F(RectTransformTest, AnchoredPositionTweenMovesTheScreenPointAndStopsWithTheObject) {
    RectTransform* rt = MakeRect(canvas->transform(), "Panel", {0, 0}, {100, 100});
    TweenAnchoredPosition(rt, {100, 50}, 0.5f);
    loop.Step(0.25f);
    // Half of the 0.5 seconds has passed, so the panel is halfway to (100, 50).
    ExpectNear(rt->AnchoredPosition(), {50, 25});
    loop.Step(0.25f);
    // A tolerance of 0: the finished tween must land exactly on its target, without rounding left
    // over.
    ExpectNear(rt->AnchoredPosition(), {100, 50}, 0);
    ExpectNear(rt->Position(), {1060, 590, 0});

    Tween slide = TweenAnchoredPosition(rt, {0, 0}, 1.0f);
    // Two frames of 0.25 are half of the second, which takes the panel from (100, 50) back to (50,
    // 25).
    loop.Frames(2, 0.25f);
    // Cancels through the object and not through the handle. The two frames after it would finish
    // the tween if it were still running, so an unchanged (50, 25) shows that it stopped.
    Tween::Cancel(rt->gameObject());
    loop.Frames(2, 0.25f);
    EXPECT_FALSE(slide.IsActive());
    ExpectNear(rt->AnchoredPosition(), {50, 25});

    Testing::LogCapture log;
    // A null target gives a tween that tests as false and logs one error; nothing is thrown.
    EXPECT_FALSE(TweenAnchoredPosition(nullptr, {0, 0}, 1.0f));
    EXPECT_EQ(log.Count(LogType::Error, "TweenAnchoredPosition"), 1);
}

namespace {

// A root (a canvas, or a plain rect), a panel and another panel on it, a stretched middle rect in
// the panel, a plain object in the middle, and a leaf under the middle and under the plain object.
struct Chain {
    RectTransform* root = nullptr;
    // Null when the chain is built without a canvas.
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* other = nullptr;
    RectTransform* middle = nullptr;
    // Has no rectangle of its own, so it breaks the line of rectangles between middle and
    // plainLeaf.
    SceneObject* plain = nullptr;
    RectTransform* leaf = nullptr;
    RectTransform* plainLeaf = nullptr;
};

// A rect over the left half of its parent, 10 units in from each edge.
RectTransform* MakeLeaf(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0.5f, 1});
    // Negative because the anchors already span the area. In a parent of 400 by 300 the leaf is
    // 200 - 20 = 180 wide and 300 - 20 = 280 high.
    rt->SetSizeDelta({-20, -20});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

Chain MakeChain(bool withCanvas) {
    Chain c;
    if (withCanvas) {
        c.canvas = MakeCanvas("Root");
        c.root = c.canvas->GetRectTransform();
    } else {
        c.root = CreateUIObject("Root");
        // Without a canvas nothing gives the root a size, so it gets a fixed one.
        c.root->SetSizeDelta({500, 400});
    }
    c.panel = MakeRect(c.root, "Panel", {100, 50}, {400, 300});
    c.other = MakeRect(c.root, "Other", {-300, -200}, {200, 100});
    // Stretched over the panel, so a change of the panel's size reaches the leaf through it.
    c.middle = MakeFull(c.panel, "Middle");
    c.plain = SceneObject::Create("Plain", c.middle).Get();
    c.leaf = MakeLeaf(c.middle, "Leaf");
    c.plainLeaf = MakeLeaf(c.plain->transform(), "PlainLeaf");
    return c;
}

}  // namespace

// A rect read again skips the climb to its root while nothing above it fell behind. Each row reads
// a leaf, changes something the rects only follow at their next read, reads the leaf again, and
// compares it with a leaf made afresh in the same place (which climbs all the way).
TEST_F(RectTransformTest, ARectReadAgainFollowsWhatChangedAboveItSinceItsLastRead) {
    struct Case {
        const char* what;
        bool withCanvas;
        bool underPlain;
        // Keeps a row from passing on a change that did nothing: where true, the corners must
        // differ between the two reads; where false, they must be identical.
        bool moves;  // the leaf's place changes
        void (*change)(Chain&);
    };
    const Case cases[] = {
        {"the panel moved to another parent keeping its local values", true, false, true,
         [](Chain& c) { c.panel->SetParent(c.other, false); }},
        {"the middle moved to another parent keeping its local values", true, false, true,
         [](Chain& c) { c.middle->SetParent(c.other, false); }},
        {"the panel resized while the middle was inactive", true, false, true,
         [](Chain& c) {
             // The middle is inactive just while the panel changes, so it has to catch up with the
             // new size after it is switched on again.
             c.middle->gameObject()->SetActive(false);
             c.panel->SetSizeDelta({600, 200});
             c.middle->gameObject()->SetActive(true);
         }},
        {"the other panel moved and resized, then the middle went under it", true, false, true,
         [](Chain& c) {
             // The other panel changes before the middle becomes its child, so the leaf has to
             // pick up a change that happened outside its own line of parents.
             c.other->SetAnchoredPosition({250, -100});
             c.other->SetSizeDelta({320, 260});
             c.middle->SetParent(c.other, false);
         }},
        {"the screen changed size", true, false, true, [](Chain&) { Application::SetScreenSize(800, 600); }},
        {"the plain object between became a rect", true, true, true,
         [](Chain& c) {
             RectTransform* rt = EnsureRectTransform(c.plain);
             // The leaf now measures itself against 120 by 80, which makes it 60 - 20 = 40 wide
             // and 80 - 20 = 60 high.
             rt->SetSizeDelta({120, 80});
         }},
        {"a canvas came on the root while it was inactive", false, false, true,
         [](Chain& c) {
             c.root->gameObject()->SetActive(false);
             c.root->gameObject()->AddComponent<Canvas>();
         }},
        {"the root's canvas was destroyed, then the screen changed size", true, false, false,
         [](Chain& c) {
             // No frame runs before the leaf is read again. With its canvas gone the root stops
             // following the screen, so the leaf stays where it was despite the new screen size.
             Object::Destroy(c.canvas);
             Application::SetScreenSize(800, 600);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some rows leave the screen at 800 by 600, so each row starts by setting it back.
        Application::SetScreenSize(1920, 1080);
        Chain chain = MakeChain(c.withCanvas);
        RectTransform* leaf = c.underPlain ? chain.plainLeaf : chain.leaf;
        // This first read is what makes the later one a repeated read; without it the row would
        // not exercise the shortcut.
        const auto before = leaf->WorldCorners();
        c.change(chain);
        // Read straight after the change, with no frame between, so the leaf must notice by itself
        // what happened above it.
        const auto after = leaf->WorldCorners();
        // Built after the leaf was read, since its climb to the root could refresh the parents and
        // hide a stale result. It goes under the leaf's parent, which the change may have moved
        // elsewhere.
        RectTransform* fresh = MakeLeaf(leaf->Parent(), "Fresh");
        const auto expected = fresh->WorldCorners();
        for (int i = 0; i < 4; ++i) ExpectNear(after[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]);
        EXPECT_EQ(before != after, c.moves);
        // Takes down the whole chain with its root before the next row builds another one.
        Object::Destroy(chain.root->gameObject());
        loop.Step();
    }
}
