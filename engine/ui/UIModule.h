#pragma once
// Engine-internal to the UI module: the walk over what the canvases draw, in draw order. The
// module's per-frame hooks belong to its context part (UIModule.cpp). Not for game code.
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class SceneObject;

namespace UIModule {

// One object a canvas draws, with the canvas-group state combined down to it.
struct Node {
    SceneObject* object = nullptr;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // The nearest canvas carrying a raycaster has it enabled.
    bool raycasterOn = false;
};

// The objects of one sorting unit (a root canvas, or a nested canvas overriding sorting), in
// hierarchy order, which is draw order within the unit.
struct Section {
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;
    std::vector<Node> nodes;
};

// Every section of the enabled canvases active in hierarchy, first drawn first: screen-space
// camera and world canvases below overlay ones, then by sorting order, then hierarchy order.
// Objects inactive in hierarchy and subtrees under a disabled canvas are left out.
std::vector<Section> CollectSections();

// Brings every root canvas's rectangle up to date with the screen (and its camera); the rects
// below follow as far as their rectangles change.
void RefreshCanvases();

}  // namespace UIModule
}  // namespace Engine
