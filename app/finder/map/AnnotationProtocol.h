#pragma once
// An annotation that provides its own view on a map.
#include "os/ui/AnnotationView.h"
#include "os/ui/MapView.h"

class AnnotationProtocol {
public:
    virtual ~AnnotationProtocol() = default;
    virtual os::Ref<os::AnnotationView> annotationViewInMap(const os::Ref<os::MapView>& map) = 0;
};
