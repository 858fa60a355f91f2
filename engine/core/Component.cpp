/*
 * Forwards name, tag and transform to the owning scene object, and turns changes of the enabled
 * flag and destroy requests into calls on World. A detached component still answers, with its own
 * name and a null transform.
 */
#include "engine/core/Component.h"

#include "engine/base/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

// Members left out restart at their defaults, so the wants flags are true again and typeKey_ is
// null.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), order_(other.order_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::Name() const { return owner_ ? owner_->Name() : Object::Name(); }

void Component::SetName(std::string name) {
    if (owner_)
        owner_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::Tag() const {
    static const std::string none;
    return owner_ ? owner_->Tag() : none;
}

void Component::SetEnabled(bool enabled) {
    ENGINE_ASSERT_MAIN_THREAD("Component::SetEnabled");
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a detached or dying component records the change without any
    // callback.
    if (!owner_ || pendingDestroy_ || IsDestroyed()) return;
    if (enabled) {
        if (owner_->ActiveInHierarchy() && owner_->GetScene()) {
            // One that has not awoken takes the Wake path; Enable is for those that have.
            if (!awoken_)
                World::Wake({this});
            else
                World::Enable(this);
        }
    } else {
        World::Disable(this);
    }
}

void Component::RequestDestroy() {
    ENGINE_ASSERT_MAIN_THREAD("Component::RequestDestroy");
    // Keeps a repeated Destroy from queuing it twice.
    if (pendingDestroy_) return;
    pendingDestroy_ = true;
    World::QueueDestroy(this);
}

}  // namespace Engine
