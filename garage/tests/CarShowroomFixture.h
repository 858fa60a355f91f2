#pragma once
// The showroom tests' additions to the garage test scene, kept apart from the server's headers
// (whose TLS library claims the name of the UI namespace): the menu's UI set-up listing the
// showroom window, and the menu's loadable factory with the drivable cars.
#include "testing/garage/GarageTestScene.h"

namespace CarShowroomTesting {

void AddShowroomToMenu(Boltwick::Testing::GarageTestScene& scene);

}  // namespace CarShowroomTesting
