/*
 * Reads the stored flag afresh on each call and keeps no copy.
 */
#include "tutorial/model/TutorialExtensions.h"

#include "framework/storage/Storage.h"

namespace Boltwick::Tutorial {

bool TutorialExtensions::IsTutorialDone() {
    return Framework::Data::Storage::LoadBool("IsTutorialDone", false);
}

}  // namespace Boltwick::Tutorial
