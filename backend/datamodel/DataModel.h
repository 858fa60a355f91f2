#pragma once
// Every record exchanged with the backend, their JSON form, the wire enumerations and the
// backend layer's small helpers, in one include.
#include "backend/datamodel/Array.h"
#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Data.h"
#include "backend/datamodel/Enums.h"
#include "backend/datamodel/Extensions.h"
#include "backend/datamodel/GameVideo.h"
#include "backend/datamodel/Ghost.h"
#include "backend/datamodel/Leaderboard.h"
#include "backend/datamodel/Profile.h"
#include "backend/datamodel/RemoteConfig.h"
#include "backend/datamodel/Tuning.h"
#include "backend/datamodel/User.h"
#include "backend/datamodel/Wire.h"
