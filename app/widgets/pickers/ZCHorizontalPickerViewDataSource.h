#pragma once
// The picker's data source. Optional operations answer nullopt (or nullptr) when not implemented.
#include <optional>
#include <string>

#include "os/ui/IndexPath.h"
#include "os/ui/View.h"

class ZCHorizontalPickerView;

class ZCHorizontalPickerViewDataSource {
public:
    virtual ~ZCHorizontalPickerViewDataSource() = default;
    // nullopt: one section.
    virtual std::optional<int> numberOfSectionsInHorizontalPickerView(ZCHorizontalPickerView&) { return std::nullopt; }
    // nullopt: nothing is loaded.
    virtual std::optional<int> horizontalPickerViewNumberOfElementsInSection(ZCHorizontalPickerView&, int section) {
        (void)section;
        return std::nullopt;
    }
    // True when the data source supplies element views (titles are then not asked for).
    virtual bool providesElementViews() const { return false; }
    virtual os::Ref<os::View> horizontalPickerViewViewForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& path) {
        (void)path;
        return nullptr;
    }
    virtual std::optional<std::string> horizontalPickerViewTitleForElementAtIndexPath(ZCHorizontalPickerView&,
                                                                                      const os::IndexPath& path) {
        (void)path;
        return std::nullopt;
    }
    virtual std::optional<std::string> horizontalPickerViewTitleForHeaderInSection(ZCHorizontalPickerView&, int section) {
        (void)section;
        return std::nullopt;
    }
};
