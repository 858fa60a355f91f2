/*
 * Turns a pointer position inside the rectangle into a colour and announces it. Pick maps the
 * point to hue and saturation, FromHsv combines them with the stored brightness, and SetColor
 * stores the result and raises the event only if it differs.
 */
#include "engine/ui/ColorPicker.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ColorPicker::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    if (IsActive()) onColorChanged_.Invoke(color_);
}

Color ColorPicker::FromHsv(float h, float s, float v) {
    h = Mathf::Clamp01(h);
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);
    float sector = h * 6.0f;
    int i = static_cast<int>(std::floor(sector));
    float f = sector - static_cast<float>(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // A hue of 1 gives sector 6, which wraps to case 0 with f = 0, the same colour as hue 0.
    switch (i % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void ColorPicker::Pick(const PointerEventData& data) {
    RectTransform* rt = GetRectTransform();
    Canvas* canvas = GetCanvas();
    Vector2 local;
    if (!rt || !canvas || !canvas->ScreenPointToLocalPoint(rt, data.Position, local)) return;
    Rect r = rt->GetRect();
    // An empty rectangle would divide by zero, so that axis reads 0.
    float hue = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0.0f;
    float saturation = r.height > 0 ? Mathf::Clamp01((local.y - r.y) / r.height) : 0.0f;
    SetColor(FromHsv(hue, saturation, brightness_));
}

}  // namespace Engine
