#pragma once
// Opens the game's store page, the address of the setting "store_page_url", at every
// ReviewShowEvent while the system is active. An empty address opens nothing (a warning).
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/ReviewEvents.h"

namespace Boltwick::Review {

class ReviewManagingSystem : public Halcyra::Managers::SystemBase, public Halcyra::IListen<ReviewShowEvent> {
public:
    static constexpr const char* StorePageSetting = "store_page_url";

    void Activate() override;
    void Deactivate() override;
    void handleCallback(ReviewShowEvent arguments) override;
};

}  // namespace Boltwick::Review
