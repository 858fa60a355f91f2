#pragma once
// The ids of the shader properties the game sets most, fixed for the run at first use.

namespace Halcyra::Extensions {

class ShaderTool {
public:
    static int Color();       // "_Color"
    static int PaintColor();  // "_PaintColor"
    static int BaseColor();   // "_BaseColor"
    static int MainText();    // "_MainTex"
};

}  // namespace Halcyra::Extensions
