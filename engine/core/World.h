#pragma once
// Engine-internal: the life-cycle bookkeeping shared by scene objects, scenes and the loop.
#include <cstdint>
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
    // The component's exact type, or null when it was attached without it being known.
    static const void* TypeKeyOf(const Component* c) { return c->typeKey_; }

    static void StartPoint();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();

    static void QueueDestroy(Object* obj);
    static void ProcessDestroys();
    // Disable, OnDestroy and release at once (scene unload, deferred destroy).
    static void DestroyObjectNow(SceneObject* obj, bool detach = true);
    static void DestroyComponentNow(Component* c);

    // The callback lists are kept in order in place as components wake and are destroyed; moves
    // that reorder whole subtrees (reparenting, sibling moves, scene loads and unloads) mark them
    // stale instead, and the next pass rebuilds them from the hierarchy.
    static void MarkOrderDirty();
    // A fresh key for an object appended to a sibling list: larger than every key handed out.
    static uint64_t NextSiblingKey();
    // Takes a component out of the callback lists; call while it is still in the hierarchy.
    static void RemoveFromLists(Component* c);
    // The documented order of two components of loaded scenes: execution order, then scenes in
    // load order, siblings in order, depth-first, attachment order. Valid while the lists are not
    // stale.
    static bool InEngineOrder(const Component* a, const Component* b);

    // Collects the subtree's components depth-first, attachment order.
    static void CollectComponents(SceneObject* root, std::vector<Component*>& out);

    // Engine-internal hook raised when an object stops being active in hierarchy or is destroyed
    // (component routines end then).
    static Signal<SceneObject*>& ObjectDeactivated();

    // Tests: a callback list as the loop keeps it, and as a full rebuild would order it now.
    enum class CallbackList { Fixed, Update, Late };
    static std::vector<Component*> ListForTesting(CallbackList list);
    static std::vector<Component*> RebuiltListForTesting(CallbackList list);
    static bool ListsStaleForTesting();

private:
    static void Rebuild();
    static void AddToLists(Component* c);
    static void NumberAndCollect(SceneObject* obj, std::vector<Component*>& out);
};

}  // namespace Engine
