// The plain window and panel, compiled once here so every header of the screens is checked.
#include "ui_framework/screens/Panel.h"
#include "ui_framework/screens/Window.h"

namespace Halcyra::UI {
template class Window<WindowSettings>;
template class Panel::Panel<PanelSettings>;
}  // namespace Halcyra::UI
