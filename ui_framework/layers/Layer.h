#pragma once
// A layer owns screens of one kind by id: it registers them (hidden, under its own transform),
// shows and hides them, and forgets a screen when its object is destroyed. The windows and panels
// layers refine it.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui_framework/layers/ILayer.h"

namespace Halcyra::UI {

// The engine object behind a screen interface; null when there is none.
inline Engine::Component* ScreenComponent(IScreen<>* screen) { return dynamic_cast<Engine::Component*>(screen); }

template <class TId, class TScreen>
class Layer : public Engine::UIBehaviour, public virtual ILayer<TId, TScreen> {
public:
    using Entry = std::pair<TId, Engine::Ref<TScreen>>;
    using ILayer<TId, TScreen>::Show;
    using ILayer<TId, TScreen>::HIde;

    Layer() = default;
    // A copied layer holds no screens: screens register with the copy they belong to.
    Layer(const Layer& other) : Engine::UIBehaviour(other) {}

    TScreen* Current() const override { return current.Get(); }
    // Registered screens in registration order, one per id.
    const std::vector<Entry>& Screens() const { return screens; }
    TScreen* Find(TId id) const {
        for (auto& e : screens)
            if (e.first == id) return e.second.Get();
        return nullptr;
    }
    bool Holds(const TScreen* screen) const {
        if (screen == nullptr) return false;
        for (auto& e : screens)
            if (Same(e.second, screen)) return true;
        return false;
    }

    void Show(TId id, std::shared_ptr<IScreenSettings> settings) override {
        if (TScreen* s = Find(id)) Show(s, std::move(settings));
    }
    void HIde(TId id) override {
        if (TScreen* s = Find(id)) HIde(s, true);
    }
    void Register(TId id, TScreen* screen) override {
        if (screen == nullptr || HasId(id)) return;
        RegisterProcess(id, screen);
    }
    // Forgets the id; only the destroyed handler is taken off the screen.
    void Unregister(TId id, TScreen* screen) override {
        if (!HasId(id)) return;
        if (screen != nullptr) {
            auto it = handles.find(Key(screen));
            if (it != handles.end()) {
                screen->OnDestroyed().Remove(it->second.destroyed);
                it->second.destroyed = 0;
            }
        }
        for (auto it = screens.begin(); it != screens.end(); ++it)
            if (it->first == id) {
                screens.erase(it);
                break;
            }
    }

    virtual void Show(TScreen* screen, std::shared_ptr<IScreenSettings> settings) {
        if (Holds(screen)) screen->Show(settings, true);
    }
    // Hiding through a layer is always animated; `animate` is not used.
    virtual void HIde(TScreen* screen, bool animate) {
        (void)animate;
        if (Holds(screen)) screen->Hide(true);
    }
    void HideAll(bool animate) override {
        for (auto& e : std::vector<Entry>(screens))
            if (TScreen* s = e.second.Get()) HIde(s, animate);
    }

protected:
    struct Handles {
        typename IScreen<TId>::ScreenNotification::Handle closeRequest = 0;
        typename IScreen<TId>::ScreenNotification::Handle destroyed = 0;
        typename IScreen<TId>::ScreenNotification::Handle showFinished = 0;
        typename IScreen<TId>::ScreenNotification::Handle hideFinished = 0;
    };

    // Places the screen under this layer, keeping its local placement.
    virtual void InitParent(TScreen* screen) {
        if (auto* c = ScreenComponent(screen)) c->transform()->SetParent(this->transform(), false);
    }
    // Stores it, places it, hides it at once and listens to its close request and destruction.
    virtual void RegisterProcess(TId id, TScreen* screen) {
        screens.emplace_back(id, Engine::Ref<TScreen>(screen));
        InitParent(screen);
        screen->Hide(false);
        Engine::Ref<Engine::Component> self(this);
        Handles& h = handles[Key(screen)];
        h.closeRequest = screen->OnCloseRequest().Add([this, self](IScreen<TId>* s) {
            if (auto* typed = dynamic_cast<TScreen*>(s); self && typed) OnScreenCloseRequest(typed);
        });
        h.destroyed = screen->OnDestroyed().Add([this, self](IScreen<TId>* s) {
            if (auto* typed = dynamic_cast<TScreen*>(s); self && typed) OnScreenDestroyed(typed);
        });
    }
    // Takes off both handlers RegisterProcess added. The layers never call it themselves.
    virtual void UnregisterProcess(TId id, TScreen* screen) {
        (void)id;
        if (screen == nullptr) return;
        auto it = handles.find(Key(screen));
        if (it == handles.end()) return;
        screen->OnCloseRequest().Remove(it->second.closeRequest);
        screen->OnDestroyed().Remove(it->second.destroyed);
        it->second.closeRequest = it->second.destroyed = 0;
    }
    virtual void OnScreenCloseRequest(TScreen* screen) { HIde(screen, true); }
    virtual void OnScreenDestroyed(TScreen* screen) { Unregister(screen->Id(), screen); }

    bool HasId(TId id) const {
        for (auto& e : screens)
            if (e.first == id) return true;
        return false;
    }
    // Identity of a screen, kept after its object died.
    static const void* Key(const TScreen* screen) { return dynamic_cast<const void*>(screen); }
    static bool Same(const Engine::Ref<TScreen>& ref, const TScreen* screen) {
        return ref.Raw() != nullptr && ref.Raw() == dynamic_cast<const Engine::Object*>(screen);
    }

    Engine::Ref<TScreen> current;
    std::vector<Entry> screens;
    std::unordered_map<const void*, Handles> handles;
};

}  // namespace Halcyra::UI
