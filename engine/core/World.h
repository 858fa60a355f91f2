#pragma once
// Engine-internal: the life-cycle bookkeeping shared by scene objects, scenes and the loop.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class World {
public:
    // Awake (then OnEnable when enabled) for components of objects active in hierarchy,
    // ordered by execution order then the order given.
    static void Wake(std::vector<Component*> components);
    static void Enable(Component* c);
    static void Disable(Component* c);
    // The callbacks for active-in-hierarchy changes collected by SceneObject.
    static void ApplyActivation(const std::vector<Component*>& on, const std::vector<Component*>& off);

    static bool WantsFixed(const Component* c) { return c->wantsFixed_; }
    static bool WantsUpdate(const Component* c) { return c->wantsUpdate_; }
    static bool WantsLate(const Component* c) { return c->wantsLate_; }

    static void StartPoint();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();

    static void QueueDestroy(Object* obj);
    static void ProcessDestroys();
    // Disable, OnDestroy and release at once (scene unload, deferred destroy).
    static void DestroyObjectNow(SceneObject* obj, bool detach = true);
    static void DestroyComponentNow(Component* c);

    // The cached callback lists follow the hierarchy; any structural change marks them stale.
    static void MarkOrderDirty();

    // Collects the subtree's components depth-first, attachment order.
    static void CollectComponents(SceneObject* root, std::vector<Component*>& out);

    // Engine-internal hook raised when an object stops being active in hierarchy or is destroyed
    // (component routines end then).
    static Signal<SceneObject*>& ObjectDeactivated();
};

}  // namespace Engine
