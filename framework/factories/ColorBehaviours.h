#pragma once
// Data components holding an entity's particle system and renderer, and the behaviours that
// recolour them when the entity hears ChangeColorEvent on its own bus.
#include <memory>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/entities/Behaviour.h"
#include "framework/entities/DataComponent.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/events/IListen.h"

namespace Framework::FX::DataComponents {

class DataParticleSystem : public ::Components::DataComponent<DataParticleSystem> {
public:
    Engine::Ref<Engine::ParticleSystem> Value;
};

}  // namespace Framework::FX::DataComponents

namespace Components {

class DataRenderer : public DataComponent<DataRenderer> {
public:
    Engine::Ref<Engine::Renderer> Value;
};

}  // namespace Components

namespace Coloring {

// Sets the main module's start colour to the event's single constant colour.
class ParticleSystemColorBehaviour : public Halcyra::Behaviours::Behaviour,
                                     public Halcyra::IListen<ChangeColorEvent> {
public:
    // Keeps the entity and its DataParticleSystem (none when it has none).
    void Link(Halcyra::Entities::IEntity* entity) override;
    // Listens on the entity's own bus.
    void Activate() override;
    void Deactivate() override;
    void handleCallback(ChangeColorEvent arguments) override;

private:
    std::weak_ptr<Framework::FX::DataComponents::DataParticleSystem> _dataParticleSystem;
};

// Sets the main colour of the renderer's own material.
class RendererColorBehaviour : public Halcyra::Behaviours::Behaviour, public Halcyra::IListen<ChangeColorEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(ChangeColorEvent arguments) override;

private:
    std::weak_ptr<::Components::DataRenderer> _dataRenderer;
};

}  // namespace Coloring
