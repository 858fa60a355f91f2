#pragma once
// The tuning data components the scene starters register: the body steps that clean rust, putty,
// pre-paint and brand (the starters give them their step ids) and the tuning of the car on show.
// They hold no state of their own yet beyond what the starters set and the car on show's body part.
#include <memory>

#include "framework/entities/DataComponent.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Tuning {

class DataRust final : public Components::DataComponent<DataRust> {
public:
    // The step that cleans rust.
    TuningStepId RustCleanStep = TuningStepId::None;
};

class DataPuttying final : public Components::DataComponent<DataPuttying> {
public:
    TuningStepId BeforePuttyingStep = TuningStepId::None;
    TuningStepId PuttyingStep = TuningStepId::None;
};

class DataPrePaint final : public Components::DataComponent<DataPrePaint> {
public:
    TuningStepId BeforePaintStep = TuningStepId::None;
    TuningStepId PaintStep = TuningStepId::None;
};

class DataBranding final : public Components::DataComponent<DataBranding> {
public:
    TuningStepId LogoBrandingStep = TuningStepId::None;
};

class DataCarTuning final : public Components::DataComponent<DataCarTuning> {
public:
    // The visual body part of the previewed car, or none.
    std::shared_ptr<IVisualTuningPart> Body;
};

}  // namespace Boltwick::Tuning
