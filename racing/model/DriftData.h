#pragma once
// A drift run's score in a race scene's Core: the points of the run and those of the slide in
// progress.
#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

class DataDriftPoints final : public Components::DataComponent<DataDriftPoints> {
public:
    Engine::ReactiveProperty<float> Points{0.0f};
};

class DataDriftSkid final : public Components::DataComponent<DataDriftSkid> {
public:
    Engine::ReactiveProperty<float> TotalPoints{0.0f};
};

}  // namespace Boltwick::Game
