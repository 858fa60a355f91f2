// UI layout at the size of the game's list windows:
//  - a list window of 501 objects (title, 99 rows of two cells with a label each, a footer, all
//    placed by vertical and horizontal layout groups under one canvas): a frame in which one
//    label changes against an idle frame, and an idle frame against a frame with an empty canvas;
//  - a full rebuild of nested layout groups, 364 rects at nesting depth 5 against the same number
//    of rects at depth 1.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRows = 99;
constexpr int kWindowObjects = 501;

RectTransform* MakeCanvas() {
    RectTransform* rt = CreateUIObject("Canvas");
    rt->gameObject()->AddComponent<Canvas>();
    rt->gameObject()->AddComponent<GraphicRaycaster>();
    return rt;
}

Text* MakeLabel(RectTransform* parent, const std::string& name, const std::string& text) {
    RectTransform* rt = CreateUIObject(name, parent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText(text);
    return label;
}

int CountObjects(const SceneObject* o) {
    int n = 1;
    for (auto& child : o->Children()) n += CountObjects(child.get());
    return n;
}

struct ListWindow {
    Text* changing = nullptr;
};

// Canvas / Window (vertical, fitted) / Title, List (vertical) / Row (horizontal) / Cell (vertical)
// / Label; and a footer row with one label.
ListWindow BuildListWindow() {
    ListWindow out;
    RectTransform* canvas = MakeCanvas();
    RectTransform* window = CreateUIObject("Window", canvas);
    window->SetSizeDelta({800, 600});
    auto* windowGroup = window->gameObject()->AddComponent<VerticalLayoutGroup>();
    windowGroup->SetPadding({10, 10, 10, 10});
    windowGroup->SetSpacing(8);
    windowGroup->SetChildForceExpandHeight(false);
    window->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    MakeLabel(window, "Title", "Garage");
    RectTransform* list = CreateUIObject("List", window);
    auto* listGroup = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    listGroup->SetSpacing(4);
    listGroup->SetChildForceExpandHeight(false);
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = CreateUIObject("Row" + std::to_string(r), list);
        row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(6);
        for (int c = 0; c < 2; ++c) {
            RectTransform* cell = CreateUIObject("Cell" + std::to_string(c), row);
            cell->gameObject()->AddComponent<VerticalLayoutGroup>()->SetPadding({4, 4, 2, 2});
            Text* label =
                MakeLabel(cell, "Label", c == 0 ? "Item " + std::to_string(r) : std::to_string(r * 150));
            if (r == kRows / 2 && c == 1) out.changing = label;
        }
    }
    RectTransform* footer = CreateUIObject("Footer", window);
    footer->gameObject()->AddComponent<HorizontalLayoutGroup>();
    MakeLabel(footer, "Total", "99 items");
    if (CountObjects(canvas->gameObject()) != kWindowObjects)
        std::fprintf(stderr, "the list window has %d objects, not %d\n", CountObjects(canvas->gameObject()),
                     kWindowObjects);
    return out;
}

void BM_EmptyCanvasFrame(benchmark::State& state) {
    BenchEngine::FreshEngine();
    MakeCanvas();
    PlayerLoop::Step(kFrame);
    for (auto _ : state) PlayerLoop::Step(kFrame);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_EmptyCanvasFrame);

void BM_IdleListFrame(benchmark::State& state) {
    BenchEngine::FreshEngine();
    BuildListWindow();
    PlayerLoop::Step(kFrame);
    for (auto _ : state) PlayerLoop::Step(kFrame);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_IdleListFrame);

void BM_OneLabelChangedFrame(benchmark::State& state) {
    BenchEngine::FreshEngine();
    ListWindow w = BuildListWindow();
    PlayerLoop::Step(kFrame);
    // Two prices of different widths, so every frame's change moves the layout.
    const std::string prices[2] = {"7350", "7350000"};
    int flip = 0;
    for (auto _ : state) {
        w.changing->SetText(prices[flip]);
        flip ^= 1;
        PlayerLoop::Step(kFrame);
    }
    // Each change must have moved the layout: the cell of the label takes the text's width.
    RectTransform* cell = w.changing->GetRectTransform()->ParentRect();
    float widths[2];
    for (float& width : widths) {
        w.changing->SetText(prices[flip]);
        flip ^= 1;
        PlayerLoop::Step(kFrame);
        width = cell->Size().x;
    }
    if (widths[0] == widths[1]) std::fprintf(stderr, "the label's cell kept its width %g\n", widths[0]);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_OneLabelChangedFrame);

// Levels of alternating vertical and horizontal groups, `fanout` children each, labels at the
// bottom; depth 1 is one group over its labels.
void BuildNested(RectTransform* parent, int depth, int fanout, int& made) {
    for (int i = 0; i < fanout; ++i) {
        if (depth == 0) {
            MakeLabel(parent, "Label", "Lap " + std::to_string(made));
            ++made;
            continue;
        }
        RectTransform* rt = CreateUIObject("Group", parent);
        ++made;
        if (depth % 2)
            rt->gameObject()->AddComponent<VerticalLayoutGroup>()->SetSpacing(2);
        else
            rt->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(2);
        BuildNested(rt, depth - 1, fanout, made);
    }
}

// The root group and 363 rects below it, at either depth.
constexpr int kNestedRects = 364;

void FullRebuild(benchmark::State& state, int depth) {
    BenchEngine::FreshEngine();
    RectTransform* canvas = MakeCanvas();
    RectTransform* root = CreateUIObject("Root", canvas);
    root->SetSizeDelta({1600, 900});
    root->gameObject()->AddComponent<VerticalLayoutGroup>();
    int made = 1;
    // Fanout 3 over four inner levels gives 3 + 9 + 27 + 81 groups and 243 labels.
    if (depth == 1)
        BuildNested(root, 0, kNestedRects - 1, made);
    else
        BuildNested(root, depth - 1, 3, made);
    if (made != kNestedRects)
        std::fprintf(stderr, "depth %d made %d rects, not %d\n", depth, made, kNestedRects);
    PlayerLoop::Step(kFrame);
    Ref<RectTransform> ref(root);
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(ref);
    state.SetItemsProcessed(state.iterations() * kNestedRects);
    BenchEngine::FreshEngine();
}

void BM_FullRebuildDepth1(benchmark::State& state) {
    FullRebuild(state, 1);
}
BENCHMARK(BM_FullRebuildDepth1);
void BM_FullRebuildDepth5(benchmark::State& state) {
    FullRebuild(state, 5);
}
BENCHMARK(BM_FullRebuildDepth5);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_OneLabelChangedFrame", "BM_IdleListFrame", 3.0,
                           "list window: one label changed / idle frame");
    BenchRatio::PrintRatio(times, "BM_IdleListFrame", "BM_EmptyCanvasFrame", 20.0,
                           "list window: idle frame / empty canvas frame");
    BenchRatio::PrintRatio(times, "BM_FullRebuildDepth5", "BM_FullRebuildDepth1", 2.0,
                           "full rebuild: depth 5 / depth 1, 364 rects");
    BenchEngine::FreshEngine();
    return 0;
}
