#pragma once
// The 0.2 s fade the loading indicators show and hide their views with.
#include <vector>

#include "os/ui/View.h"

void fadeIndicatorViews(bool hidden, const std::vector<os::Ref<os::View>>& views);
