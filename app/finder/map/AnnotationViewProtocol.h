#pragma once
// An annotation view that hears of its selection from the screen's map delegate.
#include "os/ui/MapView.h"

class AnnotationViewProtocol {
public:
    virtual ~AnnotationViewProtocol() = default;
    virtual void didSelectAnnotationViewInMap(const os::Ref<os::MapView>& map) = 0;
    virtual void didDeselectAnnotationViewInMap(const os::Ref<os::MapView>& map) = 0;
};
