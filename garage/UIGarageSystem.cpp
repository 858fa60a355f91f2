/*
 * Picks an owned car and opens the garage window for it. OnAwake has to come before OnStart, which
 * calls Show straight away.
 */
#include "garage/UIGarageSystem.h"

#include <utility>

#include "garage/SystemData.h"
#include "garage/model/GarageWindowSettings.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

void UIGarageSystem::OnAwake() { _cars = FetchFromCore<DataCars>(); }

void UIGarageSystem::OnStart() { Show(); }

void UIGarageSystem::Show() {
    // Passes on the key of the first pair, or 0 without data or owned cars. Count is tested first
    // so that PairAt(0) is asked only when a pair exists.
    const std::int32_t first = _cars != nullptr && _cars->Owned.Count() > 0 ? _cars->Owned.PairAt(0).first : 0;
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::GarageWindow,
                                               std::make_shared<GarageWindowSettings>(first));
}

void UIGarageSystem::Hide() { ::UI::Extensions::UIExtensions::HideScreen(this, ::UI::UIIDs::GarageWindow); }

}  // namespace Boltwick::Garage::Systems
