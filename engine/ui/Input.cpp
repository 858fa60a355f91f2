/*
 * Keeps two copies of the input: a pending one written by the setters, TypeText and AddTouch, and
 * a current one read by the getters. ApplyFrame turns the first into the second and works out the
 * pressed and released edges against the frame it replaces, so a value set now cannot be read
 * before the next ApplyFrame. Both copies sit in one context part reached through St(), along with
 * the cursor settings, which skip the pending stage and change at once.
 */
#include "engine/ui/Input.h"

#include <bitset>
#include <map>

#include "engine/base/Assert.h"
#include "engine/ui/UIPart.h"

namespace Engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

// The first touch is applied to the Frame and not written back here, so once touches stop, button
// 0 and the position read as the mouse setters left them.
struct Pending {
    std::bitset<kButtons> buttons;
    std::bitset<kKeys> keys;
    Vector2 position;
    Vector2 wheel;
    std::map<std::string, float> axes;
    std::string typed;
    std::vector<Touch> touches;
    Vector3 acceleration;
};

struct Frame {
    std::bitset<kButtons> buttons, buttonsDown, buttonsUp;
    std::bitset<kKeys> keys, keysDown, keysUp;
    Vector2 position;
    Vector2 wheel;
    std::map<std::string, float> axes;
    std::string typed;
    std::vector<Touch> touches;
    Vector3 acceleration;
};

struct InputState final : ContextPart {
    Pending next;
    Frame now;
    CursorLockMode lock = CursorLockMode::None;
    bool cursorVisible = true;
};

InputState& St() { return Detail::UIPieceOf<InputState>(Detail::UIPiece::Input); }

// Gives -1 for None, Count and values outside the enum. Callers must test for that first, as the
// bitset's operator[] does no range check.
int KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeys ? i : -1;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }

// Opposite directions cancel and two keys for one direction count once: A with LeftArrow gives -1,
// A with D gives 0.
float KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    float v = 0;
    if (Input::GetKey(negA) || Input::GetKey(negB)) v -= 1;
    if (Input::GetKey(posA) || Input::GetKey(posB)) v += 1;
    return v;
}

}  // namespace

bool Input::GetMouseButton(int button) { return ValidButton(button) && St().now.buttons[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && St().now.buttonsDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && St().now.buttonsUp[static_cast<size_t>(button)];
}
Vector3 Input::MousePosition() { return {St().now.position.x, St().now.position.y, 0}; }
Vector2 Input::MouseScrollDelta() { return St().now.wheel; }

float Input::GetAxis(const std::string& name) {
    auto& f = St().now;
    // A value set for the frame wins even when it is 0: with D held, an explicit "Horizontal" of 0
    // reads 0, not 1.
    if (auto it = f.axes.find(name); it != f.axes.end()) return it->second;
    if (name == "Horizontal") return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (name == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    if (name == "Mouse ScrollWheel") return f.wheel.y;
    return 0;
}

bool Input::GetKey(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && St().now.keys[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && St().now.keysDown[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(KeyCode key) {
    int i = KeyIndex(key);
    return i >= 0 && St().now.keysUp[static_cast<size_t>(i)];
}
// Mouse buttons and the first touch count as well, since ApplyFrame copies the buttons into the
// key set.
bool Input::AnyKey() { return St().now.keys.any(); }
bool Input::AnyKeyDown() { return St().now.keysDown.any(); }
// The next ApplyFrame replaces the content behind this reference, so copy the string to keep it
// longer.
const std::string& Input::InputString() { return St().now.typed; }
int Input::TouchCount() { return static_cast<int>(St().now.touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = St().now.touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return St().now.touches; }
Vector3 Input::Acceleration() { return St().now.acceleration; }

void Input::SetMouseButton(int button, bool held) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetMouseButton");
    if (ValidButton(button)) St().next.buttons[static_cast<size_t>(button)] = held;
}
void Input::SetMousePosition(Vector2 position) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetMousePosition");
    St().next.position = position;
}
void Input::SetMouseScrollDelta(Vector2 delta) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetMouseScrollDelta");
    St().next.wheel = delta;
}
void Input::SetAxis(const std::string& name, float value) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetAxis");
    St().next.axes[name] = value;
}
void Input::SetKey(KeyCode key, bool held) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetKey");
    int i = KeyIndex(key);
    if (i >= 0) St().next.keys[static_cast<size_t>(i)] = held;
}
void Input::TypeText(const std::string& text) {
    ENGINE_ASSERT_MAIN_THREAD("Input::TypeText");
    St().next.typed += text;
}
void Input::AddTouch(const Touch& touch) {
    ENGINE_ASSERT_MAIN_THREAD("Input::AddTouch");
    St().next.touches.push_back(touch);
}
void Input::SetAcceleration(Vector3 acceleration) {
    ENGINE_ASSERT_MAIN_THREAD("Input::SetAcceleration");
    St().next.acceleration = acceleration;
}

// The order of steps matters: the touch must settle button 0 before the button edges are taken,
// and the buttons must be final before they are copied into the keys.
void Input::ApplyFrame() {
    auto& s = St();
    Frame prev = s.now;
    Frame f;
    f.buttons = s.next.buttons;
    f.position = s.next.position;
    f.touches = std::move(s.next.touches);
    // The first touch is also mouse button 0 and the pointer.
    if (!f.touches.empty()) {
        const Touch& first = f.touches.front();
        f.position = first.Position;
        // A touch in its last phase already counts as not held, so the release falls in the frame
        // that reports it.
        bool down = first.Phase != TouchPhase::Ended && first.Phase != TouchPhase::Canceled;
        f.buttons[0] = down;
    }
    // With buttons 001 held before and 010 now, down is 010 and up is 001.
    f.buttonsDown = f.buttons & ~prev.buttons;
    f.buttonsUp = prev.buttons & ~f.buttons;
    if (!f.touches.empty()) {
        TouchPhase p = f.touches.front().Phase;
        // The phase adds edges the comparison misses: a touch beginning while button 0 was already
        // held, or one that is Ended in the first frame it is seen.
        if (p == TouchPhase::Began) f.buttonsDown[0] = true;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) f.buttonsUp[0] = true;
    }
    f.keys = s.next.keys;
    // Mouse buttons read as keys too.
    for (int b = 0; b < kButtons; ++b)
        f.keys[static_cast<size_t>(static_cast<int>(KeyCode::Mouse0) + b)] = f.buttons[static_cast<size_t>(b)];
    f.keysDown = f.keys & ~prev.keys;
    f.keysUp = prev.keys & ~f.keys;
    f.wheel = s.next.wheel;
    f.axes = std::move(s.next.axes);
    f.typed = std::move(s.next.typed);
    f.acceleration = s.next.acceleration;
    s.now = std::move(f);
    // One-frame values are used up.
    s.next.wheel = Vector2::Zero();
    // A moved-from container has unspecified content, so these clears are what guarantees an empty
    // start.
    s.next.axes.clear();
    s.next.typed.clear();
    s.next.touches.clear();
}

CursorLockMode Cursor::LockState() { return St().lock; }
void Cursor::SetLockState(CursorLockMode mode) {
    ENGINE_ASSERT_MAIN_THREAD("Cursor::SetLockState");
    St().lock = mode;
}
bool Cursor::Visible() { return St().cursorVisible; }
void Cursor::SetVisible(bool visible) {
    ENGINE_ASSERT_MAIN_THREAD("Cursor::SetVisible");
    St().cursorVisible = visible;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeInputPiece() { return std::make_unique<InputState>(); }
}  // namespace Detail

}  // namespace Engine
