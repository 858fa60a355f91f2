#pragma once
// A colour picker control: pressing or dragging across its rectangle picks a hue (left to
// right) and a saturation (bottom to top) at its brightness. Every change of the colour is
// reported while the picker is active and enabled.
#include "engine/base/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class ColorPicker : public UIBehaviour, public IPointerDownHandler, public IDragHandler {
public:
    ColorPicker() = default;
    ColorPicker(const ColorPicker&) = default;

    // Red until something else is picked or set.
    Color CurrentColor() const { return color_; }
    // Stores the colour; raises colour-changed when it differs and the picker is active and enabled.
    void SetColor(Color c);
    UIEvent<Color>& OnColorChanged() { return onColorChanged_; }

    // The value (0..1) of picked colours; 1 by default.
    float Brightness() const { return brightness_; }
    void SetBrightness(float v) { brightness_ = Mathf::Clamp01(v); }

    // Hue, saturation and value each in 0..1, alpha 1.
    static Color FromHsv(float h, float s, float v);

    void OnPointerDown(PointerEventData& data) override { Pick(data); }
    void OnDrag(PointerEventData& data) override { Pick(data); }

private:
    void Pick(const PointerEventData& data);
    Color color_ = Color::Red();
    float brightness_ = 1.0f;
    UIEvent<Color> onColorChanged_;
};

}  // namespace Engine
