#include "engine/core/Object.h"

#include <atomic>
#include <exception>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
std::atomic<int32_t> nextId{0};
thread_local RemapSession* currentSession = nullptr;
}  // namespace

int32_t NextInstanceId() { return ++nextId; }

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : instanceId_(NextInstanceId()), name_(std::move(name)) {}
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), instanceId_(NextInstanceId()), name_(other.name_) {}
Object::~Object() = default;

void Object::Destroy(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    obj->RequestDestroy();
}

void Object::RequestDestroy() {
    // Assets and other plain objects die at once: nothing ticks them.
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    if (IsDestroyed()) return;
    destroyedSignal_.Raise();
    life_.End();
}

RemapSession::RemapSession() : previous_(currentSession) { currentSession = this; }
RemapSession::~RemapSession() { currentSession = previous_; }
RemapSession* RemapSession::Current() { return currentSession; }

void RemapSession::Apply() {
    // Stop recording while retargeting.
    currentSession = previous_;
    for (RefBase* ref : refs_) {
        // A dead Ref stays dead, even when a new object of the subtree took its target's address.
        if (!ref->life_.Alive()) continue;
        auto it = map_.find(const_cast<Object*>(ref->Raw()));
        if (it == map_.end()) continue;
        ENGINE_ASSERT(typeid(*it->first) == typeid(*it->second),
                      "Instantiate copies every object as its own type");
        ref->Retarget(it->second.get());
    }
    refs_.clear();
    currentSession = this;
}

}  // namespace Engine
