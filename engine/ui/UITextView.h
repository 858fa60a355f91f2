#pragma once
// A text view of the live UI: what a player sees, one line per visible widget, for tests to read
// and the headless game to print.
//
//   canvas "UICanvas" overlay order=0
//     text "UICanvas/Title" "Garage"
//     button "UICanvas/Menu/Play" "Play" enabled
//     toggle "UICanvas/Settings/Sound" "Sound" on enabled
//     slider "UICanvas/Settings/Volume" value=0.5 enabled
//
// Canvases come in draw order (the last drawn on top), widgets in hierarchy order under the
// canvas that draws them. Visible: active, on an enabled canvas, not fully transparent through
// canvas groups, component enabled, rectangle at least partly on screen; texts also non-empty.
// A button's or toggle's first text is its label; the texts of input fields and dropdowns are
// part of them. Covering is not considered (a dimmed button is still shown).
#include <string>
#include <vector>

namespace Engine {

struct UIViewEntry {
    // "canvas", "button", "toggle", "slider", "input", "dropdown", "text", "joystick", "colorpicker".
    std::string Kind;
    // The object's path from its scene root.
    std::string Path;
    // The label, text, shown input or caption, as stored (tags kept); empty when none.
    std::string Text;
    // The state words of the line, e.g. "on enabled", "value=0.5 disabled", "overlay order=0".
    std::string State;
    // Index of the canvas line this entry belongs to (its own index for a canvas).
    int Canvas = 0;
};

class UITextView {
public:
    static std::vector<UIViewEntry> Entries();
    // One line per entry as shown above, widgets indented by two spaces, each line ending in '\n'.
    static std::string Describe();
    // Describe() to standard output, line by line (not the log).
    static void Print();
    // The line of one entry, without indentation or line end.
    static std::string Line(const UIViewEntry& entry);
};

}  // namespace Engine
