/*
 * Builds a catalogue video, passing the shared product fields to its bases and keeping durations,
 * rewards, address and conditions itself.
 */
#include "career/model/GameVideo.h"

#include <utility>

namespace Boltwick::ContentMaking {

// A new video starts unowned, unchosen and with both Openable flags false, whatever the catalogue
// says; the player's progress has to be applied afterwards.
GameVideo::GameVideo(std::int32_t id, std::string name, float shootingDuration, float editingDuration,
                     std::int32_t price, std::int32_t premiumPrice, std::int32_t averageMoneyReward,
                     std::int32_t averageSubscribersReward, std::string url, ConditionList conditions)
    : CatalogueItem(id, std::move(name), {}, {}, price, premiumPrice, false),
      Ownable(false),
      Choosable(false),
      Openable(false, false),
      DelayItem(0.0f),
      _shootingDuration(shootingDuration),
      _editingDuration(editingDuration),
      _averageMoneyReward(averageMoneyReward),
      _averageSubscribersReward(averageSubscribersReward),
      _url(std::move(url)),
      _conditions(std::move(conditions)) {}

}  // namespace Boltwick::ContentMaking
