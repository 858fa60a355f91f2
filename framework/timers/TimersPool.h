#pragma once
// The pool of one ManagerTimers: timers numbered in the order it makes them.
#include <cstdint>

#include "framework/pools/Pool.h"
#include "framework/timers/Timer.h"

namespace Halcyra::Pools {

class TimersPool : public Pool<Timers::Timer> {
public:
    // How many timers it has made; the id of the next one.
    int32_t TimersCount() const { return _timersCount; }

protected:
    // A new timer whose id is the count so far.
    Handle CreateInstance() override;

private:
    int32_t _timersCount = 0;
};

}  // namespace Halcyra::Pools
