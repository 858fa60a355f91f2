#pragma once
// Screenshots. Headless the screen holds only the clear colour, so a screenshot is a PNG of that
// colour at the screen size times the supersize factor.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

class ScreenCapture {
public:
    // Asks for a PNG at the end of the current frame. A relative path is taken inside the
    // persistent data folder. A factor below 1 is taken as 1. A write that fails logs an error.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    // The colour the headless screen is cleared to; (0.19, 0.3, 0.47, 1) until set.
    static Color ClearColor();
    static void SetClearColor(Color color);
    // Screenshots asked for and not yet written.
    static int PendingCount();
    // Writes the requests now; the player loop calls it at the end of the frame.
    static void WritePending();
};

// Writes an 8-bit RGBA PNG of width x height pixels; rgba holds 4 bytes per pixel, top row
// first. False, with an error line, when the size is wrong or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Engine
