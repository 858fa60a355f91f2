/*
 * Hands the component itself to Destroy, not the object carrying it.
 */
#include "shell/VisualDebugger.h"

#include "engine/core/Object.h"

void VisualDebugger::Awake() {
    Engine::Object::Destroy(this);
}
