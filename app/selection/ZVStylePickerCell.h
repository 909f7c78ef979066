/*
 * Holds the labels and images of a picker row, which the code building the cell hands in through
 * the setters, and swaps the images as the selection changes.
 */
#pragma once
// A row of the style picker: the style's short name and its engine, drive and transmission lines.
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVStylePickerCell : public os::TableViewCell {
public:
    // The constructor passes this to the base class and the table dequeues by it, so both must use
    // the same string.
    static constexpr const char* kReuseIdentifier = "StyleCell";
    ZVStylePickerCell();

    const os::Ref<os::Label>& styleNameLabel() const { return styleNameLabel_; }
    void setStyleNameLabel(os::Ref<os::Label> v) { styleNameLabel_ = std::move(v); }
    const os::Ref<os::Label>& namesLabel() const { return namesLabel_; }
    void setNamesLabel(os::Ref<os::Label> v) { namesLabel_ = std::move(v); }
    const os::Ref<os::Label>& priceLabel() const { return priceLabel_; }
    void setPriceLabel(os::Ref<os::Label> v) { priceLabel_ = std::move(v); }
    const os::Ref<os::ImageView>& checkmark() const { return checkmark_; }
    void setCheckmark(os::Ref<os::ImageView> v) { checkmark_ = std::move(v); }
    const os::Ref<os::ImageView>& chevron() const { return chevron_; }
    void setChevron(os::Ref<os::ImageView> v) { chevron_ = std::move(v); }

    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;

    std::string className() const override { return "ZVStylePickerCell"; }

private:
    // Strong references, null until the setters are called.
    os::Ref<os::Label> styleNameLabel_, namesLabel_, priceLabel_;
    // Shown in turn: setSelectedAnimated() hides one as it reveals the other.
    os::Ref<os::ImageView> checkmark_, chevron_;
};
