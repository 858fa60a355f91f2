#pragma once
// The reactive module in one include: disposables, subjects, properties, collections, watches.
#include "engine/reactive/Disposable.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Watch.h"
