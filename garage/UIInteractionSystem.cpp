/*
 * Maps the object of a pre-interaction event to a mode, and the mode to an icon, a text and
 * sometimes an action on the panel. The pool of shot videos in the shared content data decides
 * between the cases: while it is empty staff can start a shooting, and once it is filled equipment
 * can send its videos to editing. A stop event takes the panel away.
 */
#include "garage/UIInteractionSystem.h"

#include <vector>

#include "career/model/DataIsEmployee.h"
#include "career/model/GameVideosReadyForEditingEvent.h"
#include "framework/assets/SpriteLibraryExtensions.h"
#include "framework/events/EventsExtensions.h"
#include "garage/InteractionPanel.h"
#include "garage/SystemData.h"
#include "garage/model/GarageSceneData.h"
#include "shell/LocalizationExtensions.h"
#include "shell/MenuState.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

namespace {

using namespace Localization::Literals;
using AssetLibraries::SpriteAssetsId;
using AssetLibraries::SpriteLibraryExtensions;
using Halcyra::Extensions::EventsExtensions;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

Engine::Ref<Engine::Sprite> Sprite(SpriteAssetsId id) {
    return Engine::Ref<Engine::Sprite>(SpriteLibraryExtensions::GetSpriteWithThisId(id));
}

}  // namespace

// Set during static initialization, so only keys are stored here; Show localizes them each time
// the panel opens.
const std::string UIInteractionSystem::TakeFlashText = "take_flash"_loc;
const std::string UIInteractionSystem::VideoEditText = "video_edit"_loc;
const std::string UIInteractionSystem::VideoShootingText = "video_shoot"_loc;

void UIInteractionSystem::OnAwake() { _dataContentMaking = FetchFromCore<ContentMaking::DataContentMaking>(); }

void UIInteractionSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<PreInteractEvent>(this);
    EventsExtensions::ListenGlobalEvent<PreInteractStopEvent>(this);
}

void UIInteractionSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<PreInteractEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<PreInteractStopEvent>(this);
}

void UIInteractionSystem::handleCallback(PreInteractEvent event) {
    if (event.Value == nullptr) return;
    // Equipment is asked for first, so an object that carries both kinds of data counts as
    // equipment. An object with neither leaves the panel as it was.
    if (event.Value->Get<DataIsEquipment>() != nullptr)
        Show(InteractionMode::Equipment);
    else if (event.Value->Get<Career::DataIsEmployee>() != nullptr)
        Show(InteractionMode::Operator);
}

void UIInteractionSystem::handleCallback(PreInteractStopEvent) { Hide(); }

void UIInteractionSystem::Hide() { UIExtensions::HideScreen(this, UIIDs::InteractionPanel); }

void UIInteractionSystem::Show(InteractionMode mode) {
    // Stands in when there is no content data, so that missing data behaves like an empty pool. It
    // is static and outlives the call, and the reference below can bind to it.
    static const ContentMaking::DataContentMaking::Videos kNoVideos;
    const auto& pull = _dataContentMaking != nullptr ? _dataContentMaking->ShootedVideosPull : kNoVideos;
    auto settings = std::make_shared<UI::InteractionPanelSettings>();
    switch (mode) {
        case InteractionMode::Operator:
            if (pull.empty()) {
                settings->Icon = Sprite(SpriteAssetsId::VideoShootingIcon);
                settings->Text = Localization::LocalizationExtensions::Localize(VideoShootingText);
                settings->Action = [this] {
                    // The mode change is sent before the menu state, so listeners to the second
                    // event find the first already sent.
                    EventsExtensions::SendGlobalEvent(this, ChangeGarageModeEvent{GarageMode::Menu});
                    EventsExtensions::SendGlobalEvent(this, Menu::SetMenuStateEvent{Menu::MenuStates::GameVideosShooting});
                };
            } else {
                settings->Icon = Sprite(SpriteAssetsId::VideoFlashIcon);
                // No action is set in this case, so the panel carries only the icon and the text.
                settings->Text = Localization::LocalizationExtensions::Localize(TakeFlashText);
            }
            break;
        case InteractionMode::Equipment: {
            // Returns before ShowScreen and does not call Hide, so a panel that is already open
            // stays as it is.
            if (pull.empty()) return;
            settings->Icon = Sprite(SpriteAssetsId::VideoEditingIcon);
            settings->Text = Localization::LocalizationExtensions::Localize(VideoEditText);
            // The action holds the data weakly and reads the pool when it runs, not when the panel
            // opens. If the pool has 2 videos now and 3 at the press, 3 go to editing.
            std::weak_ptr<ContentMaking::DataContentMaking> data = _dataContentMaking;
            settings->Action = [this, data] {
                auto live = data.lock();
                std::vector<std::shared_ptr<ContentMaking::IGameVideo>> videos;
                // Copies the list, so the pool itself keeps its videos. If the data is gone by
                // now, the event carries an empty list.
                if (live != nullptr) videos = live->ShootedVideosPull;
                EventsExtensions::SendGlobalEvent(this, ContentMaking::GameVideosReadyForEditingEvent{std::move(videos)});
                // The press hides the panel itself, without waiting for a stop event.
                UIExtensions::HideScreen(this, UIIDs::InteractionPanel);
            };
            break;
        }
        case InteractionMode::None:
            break;
    }
    UIExtensions::ShowScreen(this, UIIDs::InteractionPanel, std::move(settings));
}

}  // namespace Boltwick::Garage::Systems
