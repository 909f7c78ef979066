#pragma once
// Pushing and popping with a 0.5 s cross-fade instead of the slide. Navigation controllers keep
// portrait and never rotate (os::NavigationController answers so) unless a subclass decides.
#include <vector>

#include "os/ui/NavigationController.h"

void pushViewControllerWithFade(os::NavigationController& navigation, const os::Ref<os::ViewController>& controller);
os::Ref<os::ViewController> popViewControllerWithFade(os::NavigationController& navigation);
std::vector<os::Ref<os::ViewController>> popToRootViewControllerWithFade(os::NavigationController& navigation);
