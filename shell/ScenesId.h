#pragma once
// The scenes by build index.
#include <cstdint>

namespace Boltwick::Loading {

enum class ScenesId : std::int32_t {
    Loading = 0,
    Login = 1,
    Menu = 2,
    // The three race locations.
    Riverside = 3,
    Coalbrook = 4,
    CrimsonRing = 5,
    Garage0 = 6,
    Garage1 = 7,
    Garage2 = 8,
    Garage3 = 9,
    CarShowroom = 10,
    zs1 = 11,
    zs2 = 12,
    zs3 = 13,
    zs4 = 14,
    zs5 = 15,
    zd1 = 16,
    zd2 = 17,
    zd3 = 18,
    zd4 = 19,
    zd5 = 20,
    zl1 = 21,
    zl2 = 22,
    zl3 = 23,
    zl4 = 24,
    zl5 = 25,
    zl6 = 26,
    zl7 = 27,
    zl8 = 28,
    kd1 = 29,
    kd2 = 30,
    kr1 = 31,
    ks1 = 32,
    ks2 = 33,
    rd1 = 34,
    rr1 = 35,
    rr2 = 36,
    rs1 = 37,
    rs2 = 38,
    // An empty scene, passed through between full loads.
    Dummy = 39,
};

}  // namespace Boltwick::Loading
