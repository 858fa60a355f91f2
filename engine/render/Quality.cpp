#include "engine/render/Quality.h"

#include "engine/core/PlayerLoop.h"

namespace Engine {
namespace {

constexpr int kLevels = 3;

struct QualityState {
    int level = kLevels - 1;
    bool hooked = false;
};
QualityState& Q() {
    static auto* q = new QualityState();
    if (!q->hooked) {
        q->hooked = true;
        PlayerLoop::OnReset([] { Q().level = kLevels - 1; });
    }
    return *q;
}

}  // namespace

std::vector<std::string> QualitySettings::Names() { return {"Low", "Medium", "High"}; }

int QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    Q().level = index < 0 ? 0 : (index >= kLevels ? kLevels - 1 : index);
}

}  // namespace Engine
