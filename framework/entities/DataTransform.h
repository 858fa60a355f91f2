#pragma once
// The data component that holds an entity's transform (a scene entity's own), and its wrapper.
#include "engine/core/Transform.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/DataComponent.h"

namespace Halcyra::Components {

// Code inside Halcyra that names Components::X keeps finding the holder types once this
// namespace exists.
using ::Components::ComponentOffer;
using ::Components::ComponentRecipe;
using ::Components::DataComponent;
using ::Components::IComponentHolder;

class DataTransform : public DataComponent<DataTransform> {
public:
    Engine::Ref<Engine::Transform> Value;
};

class DataTransformWrapper : public Framework::Components::ComponentWrapper<DataTransform> {};

}  // namespace Halcyra::Components
