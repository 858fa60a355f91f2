#pragma once
// A node of a scene: name, layer, tag, active flag, parent and ordered children, components.
// Owned by its parent or its scene (roots); templates belong to no scene and never wake.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
public:
    // New objects go to the root of the active scene, or under parent when one is given.
    static Ref<SceneObject> Create(std::string name, Transform* parent = nullptr);
    // An object of no scene (template builders use it); it never wakes until copied into a scene.
    static std::shared_ptr<SceneObject> CreateDetached(std::string name);

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    Transform* transform() const { return transform_; }
    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    int Layer() const { return layer_; }
    // Physics rereads a collider's layer when its transform is marked changed.
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Same value: nothing. A change of active-in-hierarchy runs OnEnable/OnDisable over the subtree.
    void SetActive(bool active);

    // Hierarchy. A null parent moves the object to its scene's root. Parenting under an object
    // of another scene moves the subtree into that scene.
    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Path of names from the scene root, "a/b/c".
    std::string Path() const;

    // Components. Adding on an object active in hierarchy runs Awake (and OnEnable) before returning.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Attachment order; classes, base classes and interfaces match.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object, then its descendants depth-first; inactive ones skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // Survives single scene loads: moves this root to the keep-alive scene.
    static void DontDestroyOnLoad(SceneObject* obj);

    // Internal to the engine.
    void AttachComponent(std::shared_ptr<Component> component);
    // Swaps the transform for a subclass (a rect transform), keeping the local pose. Call before
    // anything holds the old one.
    template <class T>
    T* ReplaceTransform();
    bool PendingDestroy() const { return pendingDestroy_; }

protected:
    void RequestDestroy() override;

private:
    friend class World;
    friend class Scene;
    friend class SceneManager;
    void SetSceneRecursive(Scene* scene);
    void SwapTransform(std::shared_ptr<Transform> t);
    static std::shared_ptr<SceneObject> CloneTree(const SceneObject& src, RemapSession& session);
    void PlaceNew(SceneObject* parent);
    friend Ref<SceneObject> Instantiate(const SceneObject* source, Transform* parent);
    void RefreshActiveInHierarchy(bool parentActive, std::vector<Component*>& turnedOn,
                                  std::vector<Component*>& turnedOff);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // c as a T when it is one and not being destroyed.
    template <class T>
    static T* Match(Component* c);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    // Orders it among its siblings (a larger key is further on); handed out as it is appended.
    uint64_t siblingKey_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
};

// Copies a live object or a template with its whole subtree and components; references inside
// the copy point at the copies. Root of the active scene unless a parent is given.
Ref<SceneObject> Instantiate(const SceneObject* source, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* sourceComponent, Transform* parent = nullptr);

// ---- templates ----

namespace Detail {
// Components are added as their own type, so a key match is a match; static_cast must reach T.
template <class T>
concept KeyedComponent = std::is_base_of_v<Component, T> && requires(Component* c) {
    static_cast<T*>(c);
};
}  // namespace Detail

template <class T>
T* SceneObject::Match(Component* c) {
    if constexpr (Detail::KeyedComponent<T>) {
        if (c->typeKey_ == Detail::ComponentTypeKey<T>())
            return c->pendingDestroy_ ? nullptr : static_cast<T*>(c);
        // Nothing derives from a final type: another known type is not one.
        if constexpr (std::is_final_v<T>)
            if (c->typeKey_ != nullptr) return nullptr;
    }
    auto* t = dynamic_cast<T*>(c);
    return t && !c->pendingDestroy_ ? t : nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = Match<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (T* t = Match<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return;
    for (auto& c : components_)
        if (T* t = Match<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

namespace Detail {
template <class T>
std::shared_ptr<Component> CloneComponent(const Component& c) {
    return std::make_shared<T>(static_cast<const T&>(c));
}
}  // namespace Detail

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    component->typeKey_ = Detail::ComponentTypeKey<T>();
    if constexpr (std::is_copy_constructible_v<T>) component->cloner_ = &Detail::CloneComponent<T>;
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::ReplaceTransform() {
    static_assert(std::is_base_of_v<Transform, T>);
    auto t = std::make_shared<T>();
    t->SetLocalPosition(transform_->LocalPosition());
    t->SetLocalRotation(transform_->LocalRotation());
    t->SetLocalScale(transform_->LocalScale());
    t->cloner_ = &Detail::CloneComponent<T>;
    t->typeKey_ = Detail::ComponentTypeKey<T>();
    T* raw = t.get();
    SwapTransform(std::move(t));
    return raw;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* Instantiate(const T* sourceComponent, Transform* parent) {
    if (!sourceComponent || !sourceComponent->gameObject()) return nullptr;
    auto copy = Instantiate(sourceComponent->gameObject(), parent);
    if (!copy) return nullptr;
    // The copy's component at the same attachment position.
    const auto& src = sourceComponent->gameObject()->Components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == sourceComponent && i < copy->Components().size())
            return dynamic_cast<T*>(copy->Components()[i].get());
    return copy->template GetComponent<T>();
}

}  // namespace Engine
