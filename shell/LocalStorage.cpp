/*
 * Holds the run's shared choices in one record per engine context, which K() fetches at every
 * call. The accessors hand out references into that record, so an assignment through one is what
 * later callers read.
 */
#include "shell/LocalStorage.h"

#include "engine/base/ContextLocal.h"

namespace Boltwick::Save {

namespace {
struct Kept {
    std::shared_ptr<Boltwick::Save::GameData> gameData;
    std::shared_ptr<Boltwick::Game::ITrack> choosedTrack;
    ChoosedCarTuple choosedCarInfo;
    std::shared_ptr<Boltwick::Tuning::DataCarTuning> dataCarTuning;
    std::shared_ptr<Boltwick::Tuning::DataTuning> dataTuning;
    bool isTuningSynced = false;
};

Kept& K() {
    return Engine::ContextLocal<Kept>();
}
}  // namespace

std::shared_ptr<Boltwick::Save::GameData>& LocalStorage::GameData() {
    return K().gameData;
}
std::shared_ptr<Boltwick::Game::ITrack>& LocalStorage::ChoosedTrack() {
    return K().choosedTrack;
}
ChoosedCarTuple& LocalStorage::ChoosedCarInfo() {
    return K().choosedCarInfo;
}
std::shared_ptr<Boltwick::Tuning::DataCarTuning>& LocalStorage::DataCarTuning() {
    return K().dataCarTuning;
}
std::shared_ptr<Boltwick::Tuning::DataTuning>& LocalStorage::DataTuning() {
    return K().dataTuning;
}
bool& LocalStorage::IsTuningSynced() {
    return K().isTuningSynced;
}

// Refills the same record field by field. Code that copied one of the shared pointers earlier
// keeps the old object alive and goes on seeing it, so fetch GameData again after a reset.
// GameData is non-null from here on.
void LocalStorage::Reset() {
    Kept& kept = K();
    kept.choosedCarInfo = {};
    kept.choosedTrack.reset();
    kept.dataCarTuning.reset();
    kept.dataTuning.reset();
    kept.isTuningSynced = false;
    kept.gameData = std::make_shared<Boltwick::Save::GameData>();
}

}  // namespace Boltwick::Save
