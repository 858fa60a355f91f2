#pragma once
// The pooled entry of the notification list (ObjectsId NotificationWidget, 66): a title, a
// description and an icon, and a content area holding the entry's sub-widgets (progress, reward,
// close button), which it keeps in Poolables to give them back to their pools.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "framework/factories/ScenePoolable.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Notifications {

class NotificationWidget : public Halcyra::Entities::ScenePoolable {
public:
    static constexpr const char* kTemplate = "NotificationWidget";

    // Editor-set; any may be empty.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> descriptionLabel;
    Engine::Ref<Engine::Image> icon;
    // The parent of the sub-widgets; the widget itself when empty.
    Engine::Ref<Engine::Transform> content;
    std::vector<Engine::Ref<Halcyra::Entities::ScenePoolable>> Poolables;

    // The template: a 740 x 130 card with "Icon", "Title", "Description" and a "Content" row on
    // its right that lays the sub-widgets out side by side.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::Notifications
