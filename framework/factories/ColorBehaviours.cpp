/*
 * Recolours an entity's particle system or renderer when a ChangeColorEvent arrives. Link looks up
 * the data component, Activate and Deactivate start and stop listening, and handleCallback applies
 * the colour. Link must run first, as an event without a linked component does nothing.
 */
#include "framework/factories/ColorBehaviours.h"

#include "framework/entities/IEntity.h"
#include "framework/extensions/FrameworkExtensions.h"

namespace Coloring {

namespace {
template <class T>
std::weak_ptr<T> Keep(T* data) {
    // A data component not owned by a shared_ptr gives an empty weak_ptr, and events are then
    // ignored.
    return data == nullptr ? std::weak_ptr<T>() : data->weak_from_this();
}
}  // namespace

void ParticleSystemColorBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _dataParticleSystem =
        Keep(entity == nullptr ? nullptr : entity->Get<Framework::FX::DataComponents::DataParticleSystem>());
}

void ParticleSystemColorBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<ChangeColorEvent>(this);
}

void ParticleSystemColorBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<ChangeColorEvent>(this);
}

void ParticleSystemColorBehaviour::handleCallback(ChangeColorEvent arguments) {
    // The lock keeps the data component alive until the callback returns.
    auto data = _dataParticleSystem.lock();
    if (!data) return;
    if (auto* system = data->Value.Get()) system->SetStartColor(arguments.Value);
}

void RendererColorBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _dataRenderer = Keep(entity == nullptr ? nullptr : entity->Get<::Components::DataRenderer>());
}

void RendererColorBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<ChangeColorEvent>(this);
}

void RendererColorBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<ChangeColorEvent>(this);
}

void RendererColorBehaviour::handleCallback(ChangeColorEvent arguments) {
    auto data = _dataRenderer.lock();
    if (!data) return;
    // Value is read at each event, so a renderer assigned after Link is still recoloured.
    if (auto* renderer = data->Value.Get()) Halcyra::Extensions::FrameworkExtensions::SetColor(renderer, arguments.Value);
}

}  // namespace Coloring
