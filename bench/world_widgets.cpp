// One frame's late tick of the garage's floating widgets: 200 bound widgets (100 simple ones over
// entities, 100 tuning ones over points, each following its own target as the player stands among
// them) against 200 plain late-tick entries that only project their target through the same camera
// onto the same kind of rectangle, both through the Core's update manager. Target: at most 3x.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Core.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/Starter.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/SceneEntity.h"
#include "garage/SimpleWorldEntityInfoWidget.h"
#include "garage/TuningWorldEntityInfoWidget.h"

namespace {

using Engine::SceneObject;
using Engine::Vector3;

constexpr int kWidgets = 200;

class BenchStarter : public Halcyra::Starters::Starter {};

struct Stage {
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::RectTransform> canvas;
    Engine::Ref<Engine::Transform> player;
};

// A fresh engine with a started scene, its main camera looking along +z over the targets, an
// overlay canvas and the walking player among the targets.
Stage StartScene() {
    BenchEngine::FreshEngine();
    Engine::SceneManager::Register(1, "Bench", [](Engine::Scene&) {
        SceneObject::Create("Starter")->AddComponent<BenchStarter>();
    });
    Engine::SceneManager::LoadScene(1);
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    Stage stage;
    auto camera = SceneObject::Create("Camera");
    camera->transform()->SetPosition({0, 1.5f, 0});
    stage.camera = camera->AddComponent<Engine::Camera>();
    stage.camera->SetMain(true);
    Engine::RectTransform* canvas = Engine::CreateUIObject("Bars");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    stage.canvas = canvas;
    stage.player = SceneObject::Create("Player")->transform();
    stage.player->SetPosition({0, 0, 10});
    return stage;
}

// Target i: spread over a 20 x 10 grid in front of the camera, at the player's height.
Vector3 TargetPosition(int i) {
    return {static_cast<float>(i % 20) - 10.0f, 0, 5.0f + static_cast<float>(i / 20)};
}

// A widget laid out as its template lays it out.
template <class W>
W* MakeWidget(Engine::RectTransform* canvas) {
    Engine::RectTransform* rect = Engine::CreateUIObject("Widget", canvas);
    rect->SetSizeDelta({160, 160});
    rect->gameObject()->AddComponent<Engine::Canvas>()->SetOverrideSorting(true);
    rect->gameObject()->AddComponent<Engine::CanvasGroup>();
    auto* widget = rect->gameObject()->AddComponent<W>();
    widget->Validate();
    widget->button = rect->gameObject()->AddComponent<Engine::Button>();
    widget->icon = Engine::CreateUIObject("Icon", rect)->gameObject()->AddComponent<Engine::Image>();
    widget->notifyIcon = Engine::CreateUIObject("NotifyIcon", rect)->gameObject()->AddComponent<Engine::Image>();
    widget->slider = Engine::CreateUIObject("Slider", rect)->gameObject()->AddComponent<Engine::Slider>();
    widget->infoLabel = Engine::CreateUIObject("Info", rect)->gameObject()->AddComponent<Engine::Text>();
    return widget;
}

// A target entity that holds its transform without ticking itself.
std::shared_ptr<Halcyra::Entities::IEntity> TargetEntity(Vector3 position) {
    auto object = SceneObject::Create("Target");
    object->transform()->SetPosition(position);
    auto* entity = object->AddComponent<Framework::Entities::SceneEntity>();
    auto data = std::make_shared<Halcyra::Components::DataTransform>();
    data->Value = object->transform();
    entity->Add(data);
    return std::shared_ptr<Halcyra::Entities::IEntity>(entity->weak_from_this().lock(), entity);
}

// The least a floating widget must do each frame.
class PlainProjection : public Halcyra::ITickLate, public std::enable_shared_from_this<PlainProjection> {
public:
    PlainProjection(Engine::Camera* camera, Engine::Transform* target, Engine::RectTransform* own)
        : camera_(camera), target_(target), own_(own) {}
    void LateTick() override {
        Engine::Camera* camera = camera_.Get();
        Engine::Transform* target = target_.Get();
        if (camera == nullptr || target == nullptr) return;
        own_->SetPosition(camera->WorldToScreenPoint(target->Position()));
    }

private:
    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<Engine::Transform> target_;
    Engine::Ref<Engine::RectTransform> own_;
};

void BM_BoundWorldWidgetsLateTick(benchmark::State& state) {
    Stage stage = StartScene();
    for (int i = 0; i < kWidgets; ++i) {
        if (i % 2 == 0) {
            auto* widget = MakeWidget<Boltwick::UI::SimpleWorldEntityInfoWidget>(stage.canvas.Get());
            Boltwick::UI::SimpleInfoWidgetSettings settings;
            settings.Entity = TargetEntity(TargetPosition(i));
            settings.MainCanvas = stage.canvas->gameObject()->GetComponent<Engine::Canvas>();
            settings.PlayerTransform = stage.player;
            settings.IsShow = true;
            settings.Offset = {0, 2, 0};
            widget->Bind(settings);
        } else {
            auto* widget = MakeWidget<Boltwick::UI::TuningWorldEntityInfoWidget>(stage.canvas.Get());
            widget->nameLabel = Engine::CreateUIObject("Name", widget->transform())->gameObject()->AddComponent<Engine::Text>();
            Boltwick::UI::TuningInfoWidgetSettings settings;
            settings.MainCanvas = stage.canvas->gameObject()->GetComponent<Engine::Canvas>();
            settings.PlayerTransform = stage.player;
            auto point = SceneObject::Create("Wheel");
            point->transform()->SetPosition(TargetPosition(i));
            settings.TargetTransform = point->transform();
            widget->Bind(settings);
        }
    }
    // The widgets take the camera on their first frame.
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>();
    for (auto _ : state) {
        updates->LateTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

void BM_PlainProjectionsLateTick(benchmark::State& state) {
    Stage stage = StartScene();
    std::vector<std::shared_ptr<PlainProjection>> entries;
    auto* updates = Halcyra::Core::Get<Framework::Managers::ManagerUpdate>();
    for (int i = 0; i < kWidgets; ++i) {
        Engine::RectTransform* rect = Engine::CreateUIObject("Entry", stage.canvas.Get());
        rect->SetSizeDelta({160, 160});
        auto target = SceneObject::Create("Target");
        target->transform()->SetPosition(TargetPosition(i));
        entries.push_back(std::make_shared<PlainProjection>(stage.camera.Get(), target->transform(), rect));
        updates->Add(entries.back());
    }
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    for (auto _ : state) {
        updates->LateTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

BENCHMARK(BM_BoundWorldWidgetsLateTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainProjectionsLateTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    std::printf("\n");
    BenchRatio::PrintRatio(times, "BM_BoundWorldWidgetsLateTick", "BM_PlainProjectionsLateTick", 3.0,
                           "200 world widgets: late tick / plain projections");
    BenchEngine::context.reset();
    return 0;
}
