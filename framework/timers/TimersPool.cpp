/*
 * Makes the pool's new timers, numbering them 0, 1, 2 by post-increment.
 */
#include "framework/timers/TimersPool.h"

namespace Halcyra::Pools {

TimersPool::Handle TimersPool::CreateInstance() {
    return std::make_shared<Timers::Timer>(_timersCount++);
}

}  // namespace Halcyra::Pools
