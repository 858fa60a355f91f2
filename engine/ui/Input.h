#pragma once
// The input state of a frame: mouse buttons, pointer, axes, wheel, keys, typed text, touches,
// tilt; the cursor's lock and visibility.
// Tests (and the app's window) set what the next frame sees with the Set* calls before stepping;
// the player loop takes it at the input point, so reads from that point on (Update, late update,
// routines) see it. Held buttons and keys, the pointer position and the tilt stay until changed;
// axes, wheel, typed text and touches last one frame. Pressed and released this frame come from
// comparing the held state with the previous frame's. Main thread only; the state belongs to the
// engine context, so a new context starts with nothing held.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int FingerId = 0;
    Vector2 Position;
    // Movement since the previous frame, in pixels.
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
    int TapCount = 1;
};

class Input {
public:
    // ---- The frame's state ----
    // Buttons 0 (left, or the first touch), 1 (right), 2 (middle); others read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom left; z is 0. The first touch moves it.
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();
    // A named axis set for this frame ("Mouse X", "Mouse Y", ...). Not set: "Horizontal" and
    // "Vertical" follow the arrow keys and A/D, W/S (-1, 0 or 1), "Mouse ScrollWheel" the
    // wheel's y; any other name reads 0. No smoothing is applied headless.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Characters typed this frame ('\b' for backspace, '\n' for enter).
    static const std::string& InputString();
    static int TouchCount();
    // The touch at index in this frame's list; a default touch outside the list.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // Device acceleration in g (the tilt); (0, 0, 0) until set.
    static Vector3 Acceleration();

    // ---- What the next frame sees ----
    static void SetMouseButton(int button, bool held);
    static void SetMousePosition(Vector2 position);
    static void SetMouseScrollDelta(Vector2 delta);
    static void SetAxis(const std::string& name, float value);
    static void SetKey(KeyCode key, bool held);
    static void TypeText(const std::string& text);
    // Adds a touch to the next frame's list (in finger order as added).
    static void AddTouch(const Touch& touch);
    static void SetAcceleration(Vector3 acceleration);

    // Engine-internal: takes the pending state at the input point.
    static void ApplyFrame();
};

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    // Stored and read back headless.
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace Engine
