#pragma once
// What the garage's tests share: a system that hands the global events it hears to the test, the
// repository's catalogue as the backend sends it, and a scene started by a scripted starter.
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/testing/StarterScene.h"

namespace GarageTesting {

template <class E>
class Hear : public Halcyra::IListen<E> {
public:
    std::function<void(const E&)> Heard;
    void handleCallback(E arguments) override {
        if (Heard) Heard(arguments);
    }
};

// Register it where the order matters: it hears after the systems registered before it.
template <class... E>
class Listener : public Halcyra::Managers::SystemBase, public Hear<E>... {
public:
    void Activate() override { (Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<E>(this), ...); }
    void Deactivate() override { (Halcyra::Extensions::EventsExtensions::UnlistenGlobalEvent<E>(this), ...); }
    template <class T>
    void On(std::function<void(const T&)> heard) {
        static_cast<Hear<T>*>(this)->Heard = std::move(heard);
    }
};

template <class E>
void Send(E arguments) {
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, std::move(arguments));
}

// The catalogue file the in-process server serves.
inline std::string CatalogueText() {
    std::ifstream in(std::string(BOLTWICK_SOURCE_DIR) + "/content/catalogue.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads a scene whose scripted starter registers what the steps say, as a game scene starts:
// woken at once; the next frame starts it.
inline Halcyra::Core* LoadScene(int buildIndex, FrameworkTesting::StarterScene scene) {
    scene.Register(buildIndex);
    auto* starter = FrameworkTesting::LoadStarterScene(buildIndex);
    return starter != nullptr ? starter->GetCore() : nullptr;
}

}  // namespace GarageTesting
