/*
 * Keeps a tree of scene objects consistent while nodes are created, moved, switched, copied and
 * destroyed. An object placed in the world is owned by one list, its parent's children or its
 * scene's roots, and a move takes it out of the old list before its parent or scene pointer
 * changes. Appending or reordering hands out sibling keys, and the cached active-in-hierarchy flag
 * is recomputed down the subtree. Callbacks come last, through World, so they see the finished
 * structure.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

// Gathered in full before any callback runs, so user code cannot disturb the walk over the tree.
// The pointers do not own what they point at.
struct ActivationChanges {
    std::vector<Component*> on, off;
    std::vector<SceneObject*> deactivated;
};

namespace {

// The parent wins over the scene, because a child carries a scene pointer too but is not among
// that scene's roots. Null means the object is in no list, as with a detached root.
std::vector<std::shared_ptr<SceneObject>>* SiblingsOf(SceneObject* o) {
    if (o->Parent()) return const_cast<std::vector<std::shared_ptr<SceneObject>>*>(&o->Parent()->Children());
    if (o->GetScene()) return const_cast<std::vector<std::shared_ptr<SceneObject>>*>(&o->GetScene()->Roots());
    return nullptr;
}

// The list may hold the last strong reference, so the caller must keep the returned pointer until
// the object is linked again. Parent and scene pointers are left as they were.
std::shared_ptr<SceneObject> TakeFromSiblings(SceneObject* o) {
    auto* list = SiblingsOf(o);
    if (!list) return std::static_pointer_cast<SceneObject>(o->shared_from_this());
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == o) {
            auto keep = *it;
            list->erase(it);
            return keep;
        }
    return std::static_pointer_cast<SceneObject>(o->shared_from_this());
}

void Raise(const ActivationChanges& changes) {
    World::ApplyActivation(changes.on, changes.off);
    for (auto* o : changes.deactivated) World::ObjectDeactivated().Raise(o);
}

}  // namespace

// The transform goes in slot 0 and stays there; SwapTransform and CloneTree rely on that position.
// It gets the cloner and type key by hand, as it does not pass through AddComponent.
SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_shared<Transform>();
    t->cloner_ = &Detail::CloneComponent<Transform>;
    t->typeKey_ = Detail::ComponentTypeKey<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Its components and children go next; a Ref read from their destructors must not reach it.
    EndLife();
    // A component or child still held elsewhere can outlive this object; a null link stops it from
    // following a dangling pointer.
    for (auto& c : components_) c->owner_ = nullptr;
    for (auto& child : children_) child->parent_ = nullptr;
}

Ref<SceneObject> SceneObject::Create(std::string name, Transform* parent) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::Create");
    auto obj = std::make_shared<SceneObject>(std::move(name));
    SceneObject* p = parent ? parent->gameObject() : nullptr;
    if (p) {
        obj->parent_ = p;
        obj->scene_ = p->scene_;
        // A new object is active itself, so its flag in the hierarchy is simply the parent's.
        obj->activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(obj);
    } else {
        Scene* scene = SceneManager::SceneForNewObjects();
        obj->scene_ = scene;
        obj->activeInHierarchy_ = scene != nullptr;
        if (scene) scene->roots_.push_back(obj);
    }
    obj->siblingKey_ = World::NextSiblingKey();
    return Ref<SceneObject>(obj.get());
}

std::shared_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return std::make_shared<SceneObject>(std::move(name));
}

// The old transform leaves World's lists first, since overwriting slot 0 may free it.
void SceneObject::SwapTransform(std::shared_ptr<Transform> t) {
    World::RemoveFromLists(components_[0].get());
    t->order_ = t->ExecutionOrder();
    t->owner_ = this;
    components_[0]->owner_ = nullptr;
    transform_ = t.get();
    components_[0] = std::move(t);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive, std::vector<Component*>& on,
                                           std::vector<Component*>& off) {
    bool now = parentActive && activeSelf_ && scene_ != nullptr && !pendingDestroy_;
    // Descendants derive their flag from this one, so an unchanged flag ends the walk here. An
    // object switched off by itself under a parent turning on stays false, and its whole subtree
    // is skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) (now ? on : off).push_back(c.get());
    for (auto& child : children_) child->RefreshActiveInHierarchy(now, on, off);
}

void SceneObject::SetLayer(int layer) {
    // Keeps the low five bits, so the layer stays within 0 to 31: 33 becomes 1 and -1 becomes 31.
    layer_ = layer & 31;
    transform_->MarkChanged();
}

void SceneObject::SetActive(bool active) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::SetActive");
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ActivationChanges changes;
    // Whole panels switch at once: start with room for a few dozen components.
    (active ? changes.on : changes.off).reserve(64);
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    RefreshActiveInHierarchy(parentActive, changes.on, changes.off);
    changes.deactivated.reserve(changes.off.size());
    // Each object has one transform, so matching on it lists each object once. An object with
    // three components and a child with two give five entries in off but two deactivated objects.
    for (auto* c : changes.off)
        if (c == c->gameObject()->transform_) changes.deactivated.push_back(c->gameObject());
    Raise(changes);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// The walk starts at the object itself, so it counts as its own descendant; SetParent needs this
// to refuse self-parenting.
bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::SetParent");
    // Already there: a child of that parent, or a root of its scene.
    if (parent == parent_ && (parent || scene_)) return;
    if (parent && parent->IsDescendantOf(this)) {
        Log::Error("[Engine] SetParent: an object cannot be parented under itself or its descendants");
        return;
    }
    // The world pose must be read before relinking, as it depends on the current parent.
    Vector3 worldPos = transform_->Position();
    Quaternion worldRot = transform_->Rotation();
    Vector3 worldScale = transform_->LossyScale();

    // Must precede the change of parent_, which decides the list to search.
    auto self = TakeFromSiblings(this);
    // With a null parent the object stays in its own scene; one without a scene gets the scene for
    // new objects.
    Scene* newScene = parent ? parent->scene_ : scene_;
    if (!parent && !newScene) newScene = SceneManager::SceneForNewObjects();
    parent_ = parent;
    // The pose is now relative to another parent, even when the local values stay.
    transform_->MarkChanged();
    if (parent)
        parent->children_.push_back(self);
    else if (newScene)
        newScene->roots_.push_back(self);
    siblingKey_ = World::NextSiblingKey();
    if (newScene != scene_) SetSceneRecursive(newScene);
    transform_->ParentChanged();

    if (keepWorld) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        Vector3 ps = parent ? parent->transform_->LossyScale() : Vector3::One();
        // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis gives 0
        // instead of an infinite or undefined value.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        transform_->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }

    ActivationChanges changes;
    // Reads scene_ after the move, so a subtree put under a sceneless template turns inactive.
    // Moving between two active parents changes no flag and lists no component.
    bool parentActive = parent ? parent->activeInHierarchy_ : scene_ != nullptr;
    RefreshActiveInHierarchy(parentActive, changes.on, changes.off);
    for (auto* c : changes.off)
        if (c == c->gameObject()->transform_) changes.deactivated.push_back(c->gameObject());
    World::MarkOrderDirty();
    Raise(changes);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Zero is also the answer for an object in no list, so it does not prove a first place.
int SceneObject::GetSiblingIndex() const {
    auto* list = SiblingsOf(const_cast<SceneObject*>(this));
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::SetSiblingIndex");
    auto* list = SiblingsOf(this);
    if (!list || list->empty()) return;
    auto self = TakeFromSiblings(this);
    // The size is taken after removal: among four siblings, index 9 becomes 3, the end, and a
    // negative index becomes 0.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
    // A fresh key for the moved object alone would sort it last, so the whole list is numbered
    // again in its new order.
    for (auto& sibling : *list) sibling->siblingKey_ = World::NextSiblingKey();
    World::MarkOrderDirty();
}

std::string SceneObject::Path() const {
    std::string path = Name();
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->Name() + "/" + path;
    return path;
}

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::AttachComponent");
    Component* c = component.get();
    // Owner, order and list entry are set before waking, because Awake may already look up its
    // siblings through the owner.
    c->owner_ = this;
    c->order_ = c->ExecutionOrder();
    components_.push_back(std::move(component));
    // Waking puts it in the callback lists at its place.
    if (activeInHierarchy_) World::Wake({c});
}

void SceneObject::DontDestroyOnLoad(SceneObject* obj) {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::DontDestroyOnLoad");
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    Scene* keep = SceneManager::KeepAliveScene();
    if (obj->scene_ == keep) return;
    // Done while scene_ still names the old scene, whose roots are the list to search.
    auto self = TakeFromSiblings(obj);
    keep->roots_.push_back(self);
    obj->siblingKey_ = World::NextSiblingKey();
    obj->SetSceneRecursive(keep);
    World::MarkOrderDirty();
}

// Marks the whole subtree now, so component lookups stop returning its components at once, but
// queues only the top object. A second request, or one on a child of an object already marked,
// does nothing.
void SceneObject::RequestDestroy() {
    ENGINE_ASSERT_MAIN_THREAD("SceneObject::RequestDestroy");
    if (pendingDestroy_) return;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) c->pendingDestroy_ = true;
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    World::QueueDestroy(this);
    World::ObjectDeactivated().Raise(this);
}

// Builds a sleeping copy that belongs to no scene. Each original is mapped to its copy, and
// references are left for the session to redirect once the whole tree exists, since they may point
// to a part not yet copied.
std::shared_ptr<SceneObject> SceneObject::CloneTree(const SceneObject& src, RemapSession& session) {
    auto obj = std::make_shared<SceneObject>(src.Name());
    session.Map(const_cast<SceneObject*>(&src), obj);
    obj->layer_ = src.layer_;
    obj->tag_ = src.tag_;
    obj->activeSelf_ = src.activeSelf_;
    for (size_t i = 0; i < src.components_.size(); ++i) {
        const auto& c = src.components_[i];
        if (c->IsDestroyed()) continue;
        // Types that cannot be copy-constructed have no cloner; they are logged and left out, and
        // the rest of the object is still copied.
        std::shared_ptr<Component> copy = c->cloner_ ? c->cloner_(*c) : nullptr;
        if (!copy) {
            Log::Error("[Engine] Instantiate: a component on \"" + src.Name() + "\" cannot be copied");
            continue;
        }
        session.Map(c.get(), copy);
        // The cloner makes the source's own type.
        copy->typeKey_ = c->typeKey_;
        if (i == 0) {
            // The transform (or its subclass) replaces the default one.
            obj->SwapTransform(std::static_pointer_cast<Transform>(copy));
            continue;
        }
        // Attached by hand, not through AttachComponent, so nothing can wake before its references
        // are redirected.
        copy->owner_ = obj.get();
        obj->components_.push_back(std::move(copy));
    }
    for (auto& child : src.children_) {
        if (child->pendingDestroy_) continue;
        auto cc = CloneTree(*child, session);
        cc->parent_ = obj.get();
        cc->siblingKey_ = World::NextSiblingKey();
        obj->children_.push_back(std::move(cc));
    }
    return obj;
}

Ref<SceneObject> Instantiate(const SceneObject* source, Transform* parent) {
    if (!source || source->IsDestroyed()) {
        Log::Error("[Engine] Instantiate: the source is null or destroyed");
        return {};
    }
    std::shared_ptr<SceneObject> copy;
    {
        RemapSession session;
        copy = SceneObject::CloneTree(*source, session);
        // Must run before PlaceNew, which wakes the copies; otherwise Awake could act on the
        // source's objects.
        session.Apply();
    }
    SceneObject* p = parent ? parent->gameObject() : nullptr;
    if (!p) {
        // At a root, local pose equals world pose, so the source's world position and rotation are
        // kept: local x 2 under an unrotated, unscaled parent at x 10 becomes 12. With a parent
        // given, the copied local pose stays and is read relative to that parent.
        copy->transform()->SetLocalPosition(source->transform()->Position());
        copy->transform()->SetLocalRotation(source->transform()->Rotation());
    }
    copy->PlaceNew(p);
    return Ref<SceneObject>(copy.get());
}

void SceneObject::PlaceNew(SceneObject* parent) {
    auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
    Scene* scene = parent ? parent->scene_ : SceneManager::SceneForNewObjects();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else if (scene) {
        scene->roots_.push_back(self);
    }
    siblingKey_ = World::NextSiblingKey();
    // Needed before the refresh, which treats an object without a scene as inactive.
    SetSceneRecursive(scene);
    std::vector<Component*> on, off;
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : scene != nullptr, on, off);
    std::vector<Component*> wake;
    // Parts that are switched off never reach this list and stay asleep. The others wake in one
    // batch, after the flags of the whole copy are set.
    for (auto* c : on)
        if (!c->awoken_) wake.push_back(c);
    World::Wake(std::move(wake));
}

}  // namespace Engine
