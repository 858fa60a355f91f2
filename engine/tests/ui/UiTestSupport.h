#pragma once
// Builders for the UI tests: a fresh engine with a 1920 x 1080 screen, canvases and widgets
// placed by centre and size in screen pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UI.h"
#include "testing/SteppedLoop.h"

namespace UiTest {

using namespace Engine;

inline Canvas* MakeCanvas(const std::string& name, int order = 0, bool raycaster = true) {
    RectTransform* rt = CreateUIObject(name);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    if (raycaster) rt->gameObject()->AddComponent<GraphicRaycaster>();
    return canvas;
}

// A child with joined anchors at the parent's centre, so anchored position is the offset from it.
inline RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 offset, Vector2 size) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return rt;
}

// Stretched over the whole parent.
inline RectTransform* MakeFull(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

// A button with its own image (the raycast target) and a label child.
inline Button* MakeButton(Transform* parent, const std::string& name, Vector2 offset = {0, 0},
                          Vector2 size = {200, 80}, const std::string& label = "") {
    RectTransform* rt = MakeRect(parent, name, offset, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    if (!label.empty()) {
        RectTransform* lr = MakeFull(rt, "Label");
        lr->gameObject()->AddComponent<Text>()->SetText(label);
    }
    return button;
}

inline Vector2 ScreenCentre() {
    return {static_cast<float>(Application::ScreenWidth()) * 0.5f, static_cast<float>(Application::ScreenHeight()) * 0.5f};
}

inline void ExpectNear(Vector2 actual, Vector2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class UiFixture : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
};

}  // namespace UiTest
