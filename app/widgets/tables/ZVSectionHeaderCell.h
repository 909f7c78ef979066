#pragma once
// A plain table cell showing one wrapped title, 15 points in from both sides.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVSectionHeaderCell : public os::TableViewCell {
public:
    ZVSectionHeaderCell(os::TableViewCellStyle style, std::string reuseIdentifier);
    ZVSectionHeaderCell(const os::Rect& frame, std::string reuseIdentifier);
    explicit ZVSectionHeaderCell(const os::Rect& frame);

    const os::Ref<os::Label>& label();
    void setTitle(std::string title) { label()->setText(std::move(title)); }
    // The label's background becomes clear whatever the flag.
    void setTransparent(bool transparent);
    void didMoveToSuperview() override { label(); }

private:
    void sharedInit(const os::Rect& frame);
    os::Ref<os::Label> label_;
    bool added_ = false;
};
