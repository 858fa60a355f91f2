// The camera drag surface, driven through the engine's pointer input as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/testing/StarterScene.h"
#include "shell/CameraDragEvents.h"
#include "shell/CameraKostyl.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Game::CameraKostyl;
using Boltwick::Game::DragCameraEvent;
using Boltwick::Game::SetAllowCameraDragEvent;
using Halcyra::Extensions::EventsExtensions;

// What the preview cameras would hear, in order.
class DragRecorder : public Halcyra::Managers::SystemBase,
                     public Halcyra::IListen<SetAllowCameraDragEvent>,
                     public Halcyra::IListen<DragCameraEvent> {
public:
    // Both event types go into one list of this flattened entry, so their order relative to each
    // other is kept. isDrag says which field counts: delta for a drag step, allow otherwise; the
    // other stays at its neutral value.
    struct Heard {
        bool isDrag;
        bool allow;
        Engine::Vector2 delta;
    };
    // Each event type needs its own subscription, and Deactivate takes back the same two with the
    // same pointer.
    void Activate() override {
        EventsExtensions::ListenGlobalEvent<SetAllowCameraDragEvent>(this);
        EventsExtensions::ListenGlobalEvent<DragCameraEvent>(this);
    }
    void Deactivate() override {
        EventsExtensions::UnlistenGlobalEvent<SetAllowCameraDragEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<DragCameraEvent>(this);
    }
    void handleCallback(SetAllowCameraDragEvent e) override { heard.push_back({false, e.Value, {}}); }
    void handleCallback(DragCameraEvent e) override { heard.push_back({true, false, e.Delta}); }
    std::vector<Heard> heard;
};

TEST(CameraKostyl, APressAllowsEachDragStepMovesByTheScaledDeltaAndTheReleaseForbids) {
    Engine::Testing::SteppedLoop loop;
    // deltas[i] is what moves[i] must produce. For {4, -100} at 0.5, x is 4 * 0.5 = 2 and y is
    // -100 * 0.5 / 100 = -0.5.
    struct Row {
        float sensitivity;
        std::vector<Engine::Vector2> moves;  // pixels, one pointer move each
        std::vector<Engine::Vector2> deltas;
    } rows[] = {
        {0.1f, {{10, 20}}, {{1.0f, 0.02f}}},  // x by the sensitivity, y by a hundredth of it
        {0.1f, {{10, 20}, {-30, 5}}, {{1.0f, 0.02f}, {-3.0f, 0.005f}}},
        {0.5f, {{4, -100}}, {{2.0f, -0.5f}}},
    };
    for (const Row& row : rows) {
        FrameworkTesting::StarterScene scene;
        scene.Systems = [](Halcyra::Core& core) { core.Add<DragRecorder>(); };
        // Captures row by reference, so the scene has to be loaded within the same pass of the
        // loop.
        scene.Build = [&](Engine::SceneObject&) {
            Engine::RectTransform* canvas = Engine::CreateUIObject("Canvas");
            canvas->gameObject()->AddComponent<Engine::Canvas>();
            canvas->gameObject()->AddComponent<Engine::GraphicRaycaster>();
            Engine::RectTransform* surface = Engine::CreateUIObject("DragSurface", canvas);
            // Anchors at opposite corners with no size delta stretch the surface over the whole
            // canvas, so the press below lands on it.
            surface->SetAnchorMin({0, 0});
            surface->SetAnchorMax({1, 1});
            surface->SetSizeDelta({0, 0});
            // The image is fully transparent, yet it gives the raycaster a graphic to hit.
            surface->gameObject()->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
            surface->gameObject()->AddComponent<CameraKostyl>()->sensitivity = row.sensitivity;
        };
        scene.Register(1);
        ASSERT_NE(FrameworkTesting::LoadStarterScene(1), nullptr);
        loop.Step();

        // Drag takes an absolute position while the rows hold relative moves, so they are summed
        // here: the second row goes from (960, 540) to (970, 560) and then (940, 565).
        Engine::Vector2 at{960, 540};
        ASSERT_TRUE(Engine::PointerInput::Press(at));
        for (Engine::Vector2 move : row.moves) {
            at = {at.x + move.x, at.y + move.y};
            Engine::PointerInput::Drag(at);
        }
        Engine::PointerInput::Release({5000, 5000});  // off the surface: the press still ends

        const auto& heard = Halcyra::Core::Get<DragRecorder>()->heard;
        // The two extra entries are the allow and the forbid; the release far away adds no drag
        // step. An assert, because the indexing below relies on this size.
        ASSERT_EQ(heard.size(), row.deltas.size() + 2);
        EXPECT_FALSE(heard.front().isDrag);
        EXPECT_TRUE(heard.front().allow);
        // Entry 0 is the allow, so drag step i sits at i + 1.
        for (size_t i = 0; i < row.deltas.size(); ++i) {
            EXPECT_TRUE(heard[i + 1].isDrag);
            EXPECT_NEAR(heard[i + 1].delta.x, row.deltas[i].x, 1e-6f) << i;
            EXPECT_NEAR(heard[i + 1].delta.y, row.deltas[i].y, 1e-6f) << i;
        }
        EXPECT_FALSE(heard.back().isDrag);
        EXPECT_FALSE(heard.back().allow);
    }
}

}  // namespace
