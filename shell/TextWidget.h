#pragma once
// A plain pooled line of text (ObjectsId DebugTextWidget, 70): the developer log panel's row.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/factories/ScenePoolable.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::UI {

class TextWidget : public Halcyra::Entities::ScenePoolable {
public:
    static constexpr const char* kTemplate = "TextWidget";

    TextWidget() = default;
    TextWidget(const TextWidget&) = default;

    // Editor-set; may be empty.
    Engine::Ref<Engine::Text> label;
    Engine::Text* Label() const { return label.Get(); }

    // The template: one 1000 x 40 line whose label is the root's own text.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::UI
