/*
 * Binds two score properties to two labels, each through the same helper, so a score that is not
 * registered leaves the other label working.
 */
#include "shell/DriftPointsTest.h"

#include <string>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Disposable.h"
#include "framework/core/Core.h"
#include "racing/model/DriftData.h"

namespace {

void Follow(Engine::ReactiveProperty<float>& points, Engine::Ref<Engine::Text> label, Engine::Object* owner) {
    // AddTo ties the subscription to the owner, while the label is checked separately because it
    // may be destroyed earlier.
    points
        .Subscribe([label](const float& value) {
            // A value of 129.8 is shown as 129.
            if (auto* live = label.Get()) live->SetText(std::to_string(Engine::Mathf::TruncToInt(value)));
        })
        .AddTo(owner);
}

}  // namespace

void DriftPointsTest::Start() {
    if (auto* points = Halcyra::Core::Get<Boltwick::Game::DataDriftPoints>())
        Follow(points->Points, text, gameObject());
    if (auto* slide = Halcyra::Core::Get<Boltwick::Game::DataDriftSkid>())
        Follow(slide->TotalPoints, skid, gameObject());
}
