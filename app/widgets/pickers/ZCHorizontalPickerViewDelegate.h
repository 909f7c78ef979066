#pragma once
// The picker's delegate; every operation is optional.
#include <optional>

#include "os/ui/IndexPath.h"
#include "os/ui/View.h"

class ZCHorizontalPickerView;

class ZCHorizontalPickerViewDelegate {
public:
    virtual ~ZCHorizontalPickerViewDelegate() = default;
    virtual std::optional<float> horizontalPickerViewWidthForHeaderInSection(ZCHorizontalPickerView&, int section) {
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<float> horizontalPickerViewWidthForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& path) {
        (void)path;
        return std::nullopt;
    }
    virtual os::Ref<os::View> horizontalPickerViewViewForHeaderInSection(ZCHorizontalPickerView&, int section) {
        (void)section;
        return nullptr;
    }
    virtual void horizontalPickerViewDidSelectElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& path) { (void)path; }
};
