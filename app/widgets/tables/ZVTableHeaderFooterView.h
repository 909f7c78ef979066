#pragma once
// A table header or footer view that carries a title label and an accessory view for whoever
// lays it out.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVTableHeaderFooterView : public os::View {
public:
    explicit ZVTableHeaderFooterView(std::string reuseIdentifier = {}) : reuseIdentifier_(std::move(reuseIdentifier)) {}

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(os::Ref<os::Label> label) { titleLabel_ = std::move(label); }
    const os::Ref<os::View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(os::Ref<os::View> view) { accessoryView_ = std::move(view); }

private:
    std::string reuseIdentifier_;
    os::Ref<os::Label> titleLabel_;
    os::Ref<os::View> accessoryView_;
};
