/*
 * Walks registration lists in order; a pack's Link uses the same walk, so packs may contain
 * further packs.
 */
#include "shell/StarterList.h"

namespace Boltwick::Starters {

void RegisterAll(::Components::IComponentHolder& holder, const std::vector<Registration>& list) {
    for (const Registration& entry : list) entry.Add(holder);
}

void Pack::Link(::Components::IComponentHolder* componentHolder) {
    if (componentHolder == nullptr) return;
    RegisterAll(*componentHolder, Entries());
}

}  // namespace Boltwick::Starters
