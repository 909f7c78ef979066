/*
 * Each disappearance clears the tracked flag, ready for the next appearance.
 */
#include "app/research/detail/ZHViewController.h"

void ZHViewController::viewDidDisappear(bool animated) {
    os::ViewController::viewDidDisappear(animated);
    pageTracked_ = false;
}
