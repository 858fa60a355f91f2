#pragma once
// Placing UI over a point of the 3D world.
#include "engine/base/Math.h"

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace Halcyra::Extensions {

class CanvasExtensions {
public:
    // The world position, on the canvas, of the UI point that shows worldPos: the main camera
    // projects worldPos to the screen, the screen point becomes a local point of the canvas's
    // rectangle through the canvas's world camera (none for overlay canvases), and the canvas
    // transform turns it (z 0) into a world position. Zero without a canvas rectangle or a main
    // camera.
    static Engine::Vector3 WorldToUISpace(Engine::Canvas* parentCanvas, Engine::Vector3 worldPos);
    // The same with camera for both steps.
    static Engine::Vector3 WorldToUISpace(Engine::Canvas* parentCanvas, Engine::Camera* camera,
                                          Engine::Vector3 worldPos);

private:
    // The cached main camera while it lives; otherwise the main camera of the moment, cached.
    static Engine::Camera* MainCamera();
    static Engine::Vector3 ToCanvas(Engine::Canvas* parentCanvas, Engine::Camera* projecting,
                                    const Engine::Camera* canvasCamera, Engine::Vector3 worldPos);
};

}  // namespace Halcyra::Extensions
