#pragma once
// A plain holder of one object and an array, for owners that pass both along.
#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCDataSource : public os::Object {
public:
    const os::Ref<os::Object>& object() const { return object_; }
    void setObject(os::Ref<os::Object> o) { object_ = std::move(o); }
    const os::Array& objects() const { return objects_; }
    void setObjects(os::Array a) { objects_ = std::move(a); }

private:
    os::Ref<os::Object> object_;
    os::Array objects_;
};
