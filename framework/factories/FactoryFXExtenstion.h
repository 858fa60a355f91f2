#pragma once
#include "framework/factories/FactoryFX.h"
