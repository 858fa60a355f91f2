/*
 * Asks for the window once, from OnStart, and keeps no handle to it.
 */
#include "shell/UIRaceDebugSystem.h"

#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"

namespace Boltwick::Test::UI {

void UIRaceDebugSystem::OnStart() {
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::DebugRaceWindow);
}

}  // namespace Boltwick::Test::UI
