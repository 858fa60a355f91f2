#pragma once
// The preset values the menu and both race starters give the body-step data components: rust
// cleaning comes first, putty after it, then paint.
#include "tuning/model/TuningIds.h"
#include "tuning/model/TuningSceneData.h"

namespace Boltwick::Starters {

inline void PresetRust(Tuning::DataRust& data) {
    data.RustCleanStep = Tuning::TuningStepId::BodyRustClean;
}

inline void PresetPuttying(Tuning::DataPuttying& data) {
    data.BeforePuttyingStep = Tuning::TuningStepId::BodyRustClean;
    data.PuttyingStep = Tuning::TuningStepId::BodyPuttying;
}

inline void PresetPrePaint(Tuning::DataPrePaint& data) {
    data.BeforePaintStep = Tuning::TuningStepId::BodyPuttying;
    data.PaintStep = Tuning::TuningStepId::BodyPaint;
}

}  // namespace Boltwick::Starters
