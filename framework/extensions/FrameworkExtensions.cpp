/*
 * Gathers small edits to sprites, materials and rotations, plus a delayed action. The short
 * SetAlpha reads the current alpha and hands over to the long one, which runs the tween;
 * SetLocalRotationY goes through SetY. The delayed action is passed on to the timer manager held
 * by Core.
 */
#include "framework/extensions/FrameworkExtensions.h"

#include "engine/base/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "framework/core/Core.h"
#include "framework/timers/ManagerTimers.h"

namespace Halcyra::Extensions {

int32_t FrameworkExtensions::GetPercentage(int32_t value, float percentage) {
    // The fraction is dropped, not rounded: 50 percent of 5 is 2.5 and gives 2, and of -5 gives
    // -2.
    return Engine::TruncToInt32(static_cast<float>(value) * percentage * 0.01f);
}

void FrameworkExtensions::SetAlpha(Engine::SpriteRenderer* sprite, float alpha, float time) {
    if (!Engine::IsAlive(sprite) || !Engine::IsAlive(sprite->gameObject())) return;
    // The start is the alpha of this moment, so a fade interrupted at 0.4 carries on from 0.4
    // without a jump.
    SetAlpha(sprite, sprite->GetColor().a, alpha, time);
}

void FrameworkExtensions::SetAlpha(Engine::SpriteRenderer* sprite, float fromAlpha, float alpha, float time) {
    if (!Engine::IsAlive(sprite) || !Engine::IsAlive(sprite->gameObject())) return;
    Engine::SceneObject* target = sprite->gameObject();
    // Must come before the new tween is started on the same object, or it would cancel that one
    // too; without it two fades could write the alpha in turn.
    Engine::Tween::Cancel(target);
    // The renderer may go before its object does.
    Engine::Ref<Engine::SpriteRenderer> renderer(sprite);
    Engine::Tween::Value(target, fromAlpha, alpha, time, [renderer](float a) {
        if (!renderer) return;
        // The colour is read again at each step, so changes made to red, green or blue during the
        // fade are kept.
        Engine::Color c = renderer->GetColor();
        c.a = a;
        renderer->SetColor(c);
    });
}

void FrameworkExtensions::SetColor(Engine::Renderer* renderer, Engine::Color color) {
    if (!Engine::IsAlive(renderer)) return;
    Engine::Material* material = renderer->GetMaterial();
    if (material == nullptr) return;
    material->SetMainColor(color);
    renderer->SetMaterial(material);
}

Engine::Quaternion FrameworkExtensions::SetX(Engine::Quaternion quaternion, float value) {
    // The two kept angles come from splitting up the quaternion, so they may differ from those it
    // was built with while describing the same rotation.
    const Engine::Vector3 e = quaternion.EulerAngles();
    return Engine::Quaternion::Euler(value, e.y, e.z);
}

Engine::Quaternion FrameworkExtensions::SetY(Engine::Quaternion quaternion, float value) {
    const Engine::Vector3 e = quaternion.EulerAngles();
    return Engine::Quaternion::Euler(e.x, value, e.z);
}

void FrameworkExtensions::SetLocalRotationY(Engine::Transform* transform, float value) {
    if (!Engine::IsAlive(transform)) return;
    transform->SetLocalRotation(SetY(transform->LocalRotation(), value));
}

// ---- delayed actions (timers) ----

std::shared_ptr<Timers::Timer> FrameworkExtensions::DoActionWithDelay(const void* sender,
                                                                      std::function<void()> action,
                                                                      float delay, bool ignoreTimescale) {
    (void)sender;
    auto* timers = Core::Get<Managers::ManagerTimers>();
    if (timers == nullptr) return nullptr;
    return timers->PlayAction(std::move(action), delay, ignoreTimescale);
}

}  // namespace Halcyra::Extensions
