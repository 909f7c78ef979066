#pragma once
// An item of a menu view; how it shows its selection is a subclass's business.
#include "os/ui/View.h"

class ZCMenuViewItem : public os::View {
public:
    using os::View::View;
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on) { selected_ = on; }

private:
    bool selected_ = false;
};
