/*
 * Copies the nickname into the label when the event comes and not on waking, so until the first
 * event the label keeps the text it had.
 */
#include "shell/UsernameTextUpdaterWorkaround.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/DataNickname.h"

namespace Boltwick::Profile::UI {

using Halcyra::Extensions::EventsExtensions;

void UsernameTextUpdaterWorkaround::Awake() {
    EventsExtensions::ListenGlobalEvent<Events::UsernameUpdatedEvent>(this);
}

void UsernameTextUpdaterWorkaround::OnDestroy() {
    EventsExtensions::UnlistenGlobalEvent<Events::UsernameUpdatedEvent>(this);
}

void UsernameTextUpdaterWorkaround::handleCallback(Events::UsernameUpdatedEvent) {
    // Looked up again for each event, so no pointer to the data is held between events.
    auto* nickname = Halcyra::Core::Get<DataNickname>();
    auto* text = gameObject()->GetComponent<Engine::Text>();
    if (nickname != nullptr && text != nullptr) text->SetText(nickname->Value);
}

}  // namespace Boltwick::Profile::UI
