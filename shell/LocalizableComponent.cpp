/*
 * Ties a component's text to the language signal between OnEnable and OnDisable, localizing at
 * once on enable to catch changes missed while disabled.
 */
#include "shell/LocalizableComponent.h"

#include "shell/Localizator.h"

namespace Boltwick::Localization {

void LocalizableComponent::Awake() {
    Init();
}

void LocalizableComponent::OnEnable() {
    localizeConnection = Localizator::OnLocalize().Connect([this] { Execute(); });
    Localize();
}

void LocalizableComponent::OnDisable() {
    localizeConnection.Disconnect();
}

}  // namespace Boltwick::Localization
