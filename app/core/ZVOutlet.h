#pragma once
// A screen's weak outlet: `name()` gives the view while the view tree holds it, `setName(v)`
// points the outlet at `v`. The class keeps `os::Weak<Type> name_`.
#include "os/base/Object.h"

#define ZV_OUTLET(Type, name, Name)                       \
    os::Ref<Type> name() const { return name##_.lock(); } \
    void set##Name(const os::Ref<Type>& v) { name##_ = v; }
