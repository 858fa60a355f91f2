#include "framework/core/Core.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "framework/core/IComponentWrapper.h"
#include "framework/core/ManagerUpdate.h"

namespace Halcyra {

using Extensions::HashCodeTypeTool;

Core::Core() = default;
Core::~Core() = default;

std::shared_ptr<Core> Core::Create() {
    std::shared_ptr<Core> core(new Core());
    Engine::ContextLocal<Detail::NewestCore>().core = core;
    return core;
}

void Core::AddComponent(const Components::ComponentOffer& offer) {
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(_adding);
    const int depth = _adding - 1;
    const ObjectRef& object = offer.Object;
    if (object.IsUntracked()) {
        Engine::Log::Error(fmt::format("[Core] {} is not owned by a shared_ptr or the engine; not registered",
                                       HashCodeTypeTool::NameOf(*object.Type())));
        return;
    }
    // A wrapper is not stored: it adds what it carries, each under its own type.
    if (auto* wrapper = object.As<Framework::Components::IComponentWrapper>()) {
        _log.push_back({object.Type(), true, depth});
        wrapper->Link(this);
        return;
    }
    // A destroyed engine object counts as null.
    void* live = object.Get();
    const int32_t key =
        live != nullptr ? HashCodeTypeTool::GetCachedHashCode(*object.Type()) : HashCodeTypeTool::kMissing;
    // The first object of a type wins.
    if (_data.Contains(key)) return;
    _data[key] = Entry{live != nullptr ? object : ObjectRef(), live, object.As<IDisposable>()};
    _order.push_back(key);
    _log.push_back({object.Type(), false, depth});
    if (live == nullptr) return;

    if (auto* awake = object.As<IAwake>()) awake->OnAwake();
    if (auto* start = object.As<IStart>()) _starts.push_back({object, start});
    if (auto* switchable = object.As<ISwitchable>()) switchable->Activate();
    if (object.As<ITick>() != nullptr) {
        if (auto* updates = Get<Framework::Managers::ManagerUpdate>())
            updates->Add(object);
        else
            Engine::Log::Warning(fmt::format("[Core] no ManagerUpdate in the newest Core: {} will not tick",
                                             HashCodeTypeTool::NameOf(*object.Type())));
    }
}

void Core::RemoveComponent(int32_t namedKey) {
    Entry* entry = _data.Find(namedKey);
    if (entry == nullptr) return;
    const void* identity = entry->Object.Identity();
    if (entry->Disposable != nullptr && entry->Resolve() != nullptr) entry->Disposable->Dispose();
    // Dispose may have changed the table; delete the entry only if it is still the same object.
    entry = _data.Find(namedKey);
    if (entry == nullptr || entry->Object.Identity() != identity) return;
    _data.Erase(namedKey);
    _order.erase(std::find(_order.begin(), _order.end(), namedKey));
}

void Core::ReplaceEntry(const Components::ComponentOffer& offer) {
    Entry* entry = _data.Find(offer.NamedKey);
    if (entry == nullptr) return;
    void* live = offer.Object.Get();
    *entry = Entry{live != nullptr ? offer.Object : ObjectRef(), live != nullptr ? offer.AsNamed : nullptr,
                   offer.Object.As<IDisposable>()};
}

void Core::OnStart() {
    // By index over the live list: starts registered meanwhile are appended and reached.
    for (size_t i = 0; i < _starts.size(); ++i) {
        IStart* start = _starts[i].Start;
        if (_starts[i].Object.Get() != nullptr) start->OnStart();
    }
}

void Core::Dispose() {
    // Objects registered during the walk are not part of it; removed ones are skipped.
    const std::vector<int32_t> keys = _order;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const Entry* entry = _data.Find(*key);
        if (entry == nullptr) continue;
        // Copied: a Dispose may register objects and so move the table's entries.
        IDisposable* disposable = entry->Resolve() != nullptr ? entry->Disposable : nullptr;
        if (disposable == nullptr) continue;
        const std::type_info* type = entry->Object.Type();
        if (_disposeObserver && type != nullptr) _disposeObserver(*type);
        disposable->Dispose();
    }
}

std::vector<Core::RegistrationRecord> Core::Registrations() const {
    std::vector<RegistrationRecord> out;
    out.reserve(_log.size());
    for (const LogEntry& entry : _log) {
        std::string name = entry.Type != nullptr ? HashCodeTypeTool::NameOf(*entry.Type) : std::string();
        out.push_back({std::move(name), entry.Linked, entry.Depth});
    }
    return out;
}

}  // namespace Halcyra
