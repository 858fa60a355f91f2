#pragma once
// The pooled reward row of a published video's notice (ObjectsId GameVideoRewardWidget, 68).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/factories/ScenePoolable.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Notifications {

class GameVideoRewardWidget : public Halcyra::Entities::ScenePoolable {
public:
    static constexpr const char* kTemplate = "GameVideoRewardWidget";

    // Editor-set; any may be empty.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> moneyRewardLabel;
    Engine::Ref<Engine::Text> subscribersRewardLabel;

    // The template: a 180 x 110 block of "Title", "Money" and "Subscribers" texts.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::Notifications
