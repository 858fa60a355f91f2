/*
 * Drives simulated keys, mouse buttons, touches, axes and typed text through Input and checks what
 * it reports frame by frame. The input tests set their values first, run a frame with loop.Step()
 * and only then read the getters, because presses, releases and deltas belong to a single frame. A
 * small component reads the same state from inside its update callback. The cursor test needs no
 * frame, as its settings read back at once.
 */
#include "UiTestSupport.h"
#include "testing/EngineContext.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Records what Update sees, to prove the state is in place before the update callbacks.
class Reader : public Component {
public:
    // One entry per Update call, so the index is the frame: {true, false} means the press was seen
    // in the first frame and not in the second.
    std::vector<bool> downs;
    void Update() override { downs.push_back(Input::GetKeyDown(KeyCode::Alpha1)); }
};

class InputTest : public UiFixture {};

}  // namespace

TEST_F(InputTest, HeldKeysAndButtonsArePressedAndReleasedOnTheirOwnFrames) {
    struct Frame {
        bool held;
        bool key, down, up;
    } frames[] = {
        {true, true, true, false},    // goes down
        {true, true, false, false},   // stays down
        {false, false, false, true},  // comes up
        {false, false, false, false}, // stays up
    };
    for (const auto& f : frames) {
        // The state is set again in each frame, even when it has not changed. The second row holds
        // the key once more and expects no new press, so a press comes from a change of state and
        // not from the call.
        Input::SetKey(KeyCode::Q, f.held);
        Input::SetMouseButton(1, f.held);
        loop.Step();
        EXPECT_EQ(Input::GetKey(KeyCode::Q), f.key);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Q), f.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Q), f.up);
        EXPECT_EQ(Input::GetMouseButton(1), f.key);
        EXPECT_EQ(Input::GetMouseButtonDown(1), f.down);
        EXPECT_EQ(Input::GetMouseButtonUp(1), f.up);
        EXPECT_EQ(Input::GetKey(KeyCode::Mouse1), f.key);  // mouse buttons read as keys too
    }
}

TEST_F(InputTest, UpdateSeesTheFrameState) {
    auto* reader = SceneObject::Create("Reader")->AddComponent<Reader>();
    Input::SetKey(KeyCode::Alpha1, true);
    loop.Step();
    loop.Step();
    EXPECT_EQ(reader->downs, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, FirstTouchDrivesMouseButtonZeroAndThePointer) {
    // The second finger shows that the pointer takes (100, 200) from the first touch and not (500,
    // 600) from the last. GetTouch goes by place in the list, so index 1 is finger 8.
    Input::AddTouch({7, {100, 200}, {}, TouchPhase::Began});
    Input::AddTouch({8, {500, 600}, {}, TouchPhase::Began});
    loop.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 8);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ExpectNear(Input::MousePosition(), {100, 200, 0});

    Input::AddTouch({7, {110, 220}, {10, 20}, TouchPhase::Moved});
    loop.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    ExpectNear(Input::GetTouch(0).DeltaPosition, {10, 20});

    Input::AddTouch({7, {110, 220}, {}, TouchPhase::Ended});
    loop.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    loop.Step();
    EXPECT_EQ(Input::TouchCount(), 0);  // touches last one frame
    // Index 0 is past the end of the empty list here, and still gives a touch with id 0.
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
}

TEST_F(InputTest, AxesWheelAndTypedTextLastOneFrameWhilePositionAndTiltStay) {
    Input::SetAxis("Mouse X", 0.25f);
    Input::SetMouseScrollDelta({0, 2});
    Input::TypeText("hi");
    Input::SetMousePosition({10, 20});
    Input::SetAcceleration({0.1f, -0.9f, 0});
    Input::SetKey(KeyCode::D, true);
    loop.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.25f);
    // The wheel axis reads the y part of the scroll delta {0, 2}.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // from the D key
    EXPECT_EQ(Input::InputString(), "hi");

    loop.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    ExpectNear(Input::MouseScrollDelta(), {0, 0});
    EXPECT_EQ(Input::InputString(), "");
    ExpectNear(Input::MousePosition(), {10, 20, 0});
    ExpectNear(Input::Acceleration(), {0.1f, -0.9f, 0});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // keys are held until released
}

TEST_F(InputTest, CursorStateIsStoredAndResetWithTheEngine) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
    Engine::Testing::ResetEngine();
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}
