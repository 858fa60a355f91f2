/*
 * Maps a 3D world point to a place on a canvas. Both public overloads turn away a missing canvas
 * and end in ToCanvas; they differ only in the cameras they pass, the first pairing the cached
 * main camera with the canvas's own. The path runs from world to screen, to the canvas's local
 * plane and back to world.
 */
#include "framework/extensions/CanvasExtensions.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Halcyra::Extensions {
namespace {
struct CachedCamera {
    Engine::Ref<Engine::Camera> camera;
};
}  // namespace

Engine::Camera* CanvasExtensions::MainCamera() {
    auto& cache = Engine::ContextLocal<CachedCamera>();
    // A camera found once is kept while it lives, even if Camera::Main() would by then give
    // another; after a failed lookup the next call tries again.
    if (!cache.camera) cache.camera = Engine::Camera::Main();
    return cache.camera.Get();
}

Engine::Vector3 CanvasExtensions::WorldToUISpace(Engine::Canvas* parentCanvas, Engine::Vector3 worldPos) {
    if (!Engine::IsAlive(parentCanvas)) return Engine::Vector3::Zero();
    return ToCanvas(parentCanvas, MainCamera(), parentCanvas->WorldCamera(), worldPos);
}

Engine::Vector3 CanvasExtensions::WorldToUISpace(Engine::Canvas* parentCanvas, Engine::Camera* camera,
                                                 Engine::Vector3 worldPos) {
    if (!Engine::IsAlive(parentCanvas)) return Engine::Vector3::Zero();
    return ToCanvas(parentCanvas, camera, camera, worldPos);
}

Engine::Vector3 CanvasExtensions::ToCanvas(Engine::Canvas* parentCanvas, Engine::Camera* projecting,
                                           const Engine::Camera* canvasCamera, Engine::Vector3 worldPos) {
    Engine::RectTransform* rect = parentCanvas->GetRectTransform();
    // Only the projecting camera is tested, since an overlay canvas rightly has no canvasCamera.
    if (rect == nullptr || !Engine::IsAlive(projecting)) return Engine::Vector3::Zero();
    const Engine::Vector3 screen = projecting->WorldToScreenPoint(worldPos);
    Engine::Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rect, Engine::Vector2(screen.x, screen.y), canvasCamera, local);
    return rect->TransformPoint(Engine::Vector3(local.x, local.y, 0.0f));
}

}  // namespace Halcyra::Extensions
