#pragma once
// Base of every engine object (scene objects, components, assets) and the Ref handle.
// Engine objects are owned by their scene or the asset registry; code keeps Ref<T>, which
// reads as null once the object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Signal.h"

namespace Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: a fresh instance id, the same name, not destroyed.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Positive, unique for the process, never reused.
    int32_t GetInstanceID() const { return instanceId_; }
    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    bool IsDestroyed() const { return destroyed_; }

    // Raised once when the object is destroyed, before Refs to it read null.
    Signal<>& Destroyed();

    // Takes effect at the end of the current frame (see SceneObject and Component); a second call is harmless.
    static void Destroy(Object* obj);
    static void Destroy(const std::shared_ptr<Object>& obj) { Destroy(obj.get()); }

protected:
    // Called by the owner when the object really goes away.
    void MarkDestroyed();
    virtual void RequestDestroy();

private:
    int32_t instanceId_;
    std::string name_;
    bool destroyed_ = false;
    std::unique_ptr<Signal<>> destroyedSignal_;
};

int32_t NextInstanceId();

class RefBase;

// Active while Instantiate copies a subtree: every Ref copied meanwhile is recorded and, when the
// copy is complete, pointed at the copy of its target if that target was inside the subtree.
class RemapSession {
public:
    RemapSession();
    ~RemapSession();
    RemapSession(const RemapSession&) = delete;
    void Map(Object* source, std::shared_ptr<Object> copy) { map_[source] = std::move(copy); }
    // Retargets every recorded Ref; call once the whole copy exists.
    void Apply();
    static RemapSession* Current();
    void Record(RefBase* ref) { refs_.insert(ref); }
    void Forget(RefBase* ref) { refs_.erase(ref); }

private:
    std::unordered_map<Object*, std::shared_ptr<Object>> map_;
    std::unordered_set<RefBase*> refs_;
    RemapSession* previous_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* obj) { Assign(obj); }
    RefBase(const RefBase& o) : weak_(o.weak_), raw_(o.raw_) { RecordCopy(); }
    RefBase(RefBase&& o) noexcept : weak_(std::move(o.weak_)), raw_(o.raw_) { RecordCopy(); }
    RefBase& operator=(const RefBase& o) {
        weak_ = o.weak_;
        raw_ = o.raw_;
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        weak_ = std::move(o.weak_);
        raw_ = o.raw_;
        return *this;
    }
    ~RefBase() {
        if (auto* s = RemapSession::Current()) s->Forget(this);
    }
    // The target when it is alive, else nullptr.
    Object* GetObject() const {
        if (raw_ == nullptr || weak_.expired() || raw_->IsDestroyed()) return nullptr;
        return raw_;
    }
    // Identity of the target even after it died (for erase-by-handle and maps).
    const Object* Raw() const { return raw_; }
    void Retarget(const std::shared_ptr<Object>& obj) {
        weak_ = obj;
        raw_ = obj.get();
    }

protected:
    void Assign(Object* obj) {
        raw_ = obj;
        weak_ = obj ? obj->weak_from_this() : std::weak_ptr<Object>();
        // An object not (yet) owned by a shared_ptr cannot be tracked.
        if (obj && weak_.expired()) raw_ = nullptr;
    }

private:
    void RecordCopy() {
        if (raw_)
            if (auto* s = RemapSession::Current()) s->Record(this);
    }
    std::weak_ptr<Object> weak_;
    Object* raw_ = nullptr;
};

// A handle to an engine object that reads as null once it is destroyed. Main thread only.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : RefBase(ToObject(obj)) {}
    Ref(const std::shared_ptr<T>& obj) : RefBase(ToObject(obj.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<const RefBase&>(o)) {}

    T* Get() const {
        Object* o = GetObject();
        return o ? Cast(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    bool IsAlive() const { return GetObject() != nullptr; }
    // Dead refs equal null and each other.
    bool operator==(const Ref& o) const { return GetObject() == o.GetObject(); }
    bool operator==(std::nullptr_t) const { return GetObject() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static Object* ToObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<Object*>(p);
    }
    static T* Cast(Object* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
};

// Liveness test of the Parts: set and not destroyed.
template <class T>
bool IsAlive(const Ref<T>& r) {
    return r.IsAlive();
}
inline bool IsAlive(const Object* o) { return o && !o->IsDestroyed(); }

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const { return std::hash<const void*>()(r.Raw()); }
};
