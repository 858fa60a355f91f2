#pragma once
// Base of every engine object (scene objects, components, assets) and the Ref handle.
// Engine objects are owned by their scene or the asset registry; code keeps Ref<T>, which
// reads as null once the object is destroyed. Every object carries a Lifetime from birth: Refs,
// and the framework's handles, keep its token and ask it whether the object lives, in O(1),
// without a cast and without touching the object.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Signal.h"

namespace Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: a fresh instance id, the same name, a life of its own, not destroyed,
    // no Destroyed handlers.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Positive, unique for the process, never reused.
    int32_t GetInstanceID() const { return instanceId_; }
    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    bool IsDestroyed() const { return !life_.Alive(); }
    // Reads as not alive from the moment the object is destroyed, and stays readable after the
    // object's memory is gone. Any thread may keep one.
    LifeToken Life() const { return life_.Token(); }

    // Raised once when the object is destroyed, before Refs to it read null.
    Signal<>& Destroyed() { return destroyedSignal_; }

    // Takes effect at the end of the current frame (see SceneObject and Component); a second call is harmless.
    static void Destroy(Object* obj);
    static void Destroy(const std::shared_ptr<Object>& obj) { Destroy(obj.get()); }

protected:
    // Called by the owner when the object really goes away.
    void MarkDestroyed();
    virtual void RequestDestroy();
    // For a destructor that takes down what it owns: Refs to this object read null from here on,
    // before its parts go, not only once its memory does. Raises nothing.
    void EndLife() { life_.End(); }

private:
    int32_t instanceId_;
    std::string name_;
    Lifetime life_;
    Signal<> destroyedSignal_;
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

// What every Ref holds: the target's address (its identity, kept after it died), the pointer
// already typed as the Ref's T, and the target's life token.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : obj_(o.obj_), typed_(o.typed_), life_(o.life_) { RecordCopy(); }
    RefBase(RefBase&& o) noexcept
        : obj_(std::exchange(o.obj_, nullptr)),
          typed_(std::exchange(o.typed_, nullptr)),
          life_(std::move(o.life_)) {
        RecordCopy();
    }
    RefBase& operator=(const RefBase& o) = default;
    RefBase& operator=(RefBase&& o) noexcept {
        obj_ = std::exchange(o.obj_, nullptr);
        typed_ = std::exchange(o.typed_, nullptr);
        life_ = std::move(o.life_);
        return *this;
    }
    ~RefBase() {
        if (auto* s = RemapSession::Current()) s->Forget(this);
    }
    // The target when it is alive, else nullptr. Main thread only.
    Object* GetObject() const {
        ENGINE_ASSERT_MAIN_THREAD("Engine::Ref");
        return life_.Alive() ? obj_ : nullptr;
    }
    // Identity of the target even after it died (for erase-by-handle and maps).
    const Object* Raw() const { return obj_; }

protected:
    // typed is obj seen as the Ref's T; both null, or both the same live object.
    RefBase(Object* obj, void* typed) : obj_(obj), typed_(obj ? typed : nullptr) {
        if (obj) life_ = obj->Life();
    }
    RefBase(const RefBase& o, void* typed) : obj_(o.obj_), typed_(typed), life_(o.life_) { RecordCopy(); }
    void* Typed() const { return life_.Alive() ? typed_ : nullptr; }

private:
    friend class RemapSession;
    void RecordCopy() {
        if (obj_)
            if (auto* s = RemapSession::Current()) s->Record(this);
    }
    // Points at the copy of the target. The copy has the target's type, so the typed pointer sits
    // at the same offset from its Object: no cast, and T need not be complete here.
    void Retarget(Object* copy) {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(typed_) - reinterpret_cast<uintptr_t>(obj_);
        obj_ = copy;
        typed_ = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(copy) + offset);
        life_ = copy->Life();
    }

    Object* obj_ = nullptr;
    void* typed_ = nullptr;
    LifeToken life_;
};

// A handle to an engine object that reads as null once it is destroyed, also after the object's
// memory is gone. It keeps the pointer already typed: a Ref to an interface casts once, when it
// is made, never when it is read. T may be incomplete where a Ref is only declared, copied or
// read. Main thread only.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : RefBase(ToObject(obj), obj) {}
    Ref(const std::shared_ptr<T>& obj) : Ref(obj.get()) {}
    // Typed afresh, as T may sit elsewhere in the object than U; a dead source gives a dead Ref
    // with the same identity.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(o, static_cast<T*>(o.Get())) {}

    T* Get() const {
        ENGINE_ASSERT_MAIN_THREAD("Engine::Ref");
        return static_cast<T*>(Typed());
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
};

// The liveness test the game's code asks: set and not destroyed.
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
