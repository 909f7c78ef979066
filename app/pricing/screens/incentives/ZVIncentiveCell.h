#pragma once
// An expandable incentive row: title and expiry; opened, its restrictions and its comments (or,
// for the other offers, its details). Measured on a sizing cell into a ZVIncentiveCellSize.

#include <string>

#include "app/pricing/screens/incentives/ZVIncentiveCellSize.h"
#include "os/ui/TableViewCell.h"

class ZVIncentive;
namespace os {
class Label;
}

class ZVIncentiveCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVIncentiveCell";
    static constexpr const char* kReuseIdentifier = "IncentiveCell";
    static constexpr double kWidth = 320;

    using os::TableViewCell::TableViewCell;
    // A cell with its labels, as the nib lays it out.
    static os::Ref<ZVIncentiveCell> cell();
    static void registerNibs();

    const os::Ref<ZVIncentiveCellSize>& cellSize() const { return cellSize_; }
    os::Ref<os::Label> title() const { return title_; }
    os::Ref<os::Label> expirationLabel() const { return expirationLabel_; }
    os::Ref<os::Label> expirationDate() const { return expirationDate_; }
    os::Ref<os::Label> restrictionsLabel() const { return restrictionsLabel_; }
    os::Ref<os::Label> restrictions() const { return restrictions_; }
    os::Ref<os::Label> commentsLabel() const { return commentsLabel_; }
    os::Ref<os::Label> comments() const { return comments_; }
    os::Ref<os::View> separator() const { return separator_; }

    virtual void updateCellContentAndIncentive(const os::Ref<ZVIncentiveCellSize>& size, const os::Ref<ZVIncentive>& incentive);
    virtual os::Ref<ZVIncentiveCellSize> calculateSizesForIncentive(const os::Ref<ZVIncentive>& incentive);
    void setShowsSeparator(bool shows);
    void updateWidth(double width);
    void setupResizeMaskForSizing();
    static os::Size labelSizeWithText(const os::Ref<os::Label>& label, const std::string& text);
    static void moveViewToY(const os::Ref<os::View>& view, double y);
    // "yyyy-MM-dd" shown in the medium date style; empty when it does not parse.
    static std::string expirationText(const std::optional<std::string>& endDate);
    // 18 on the phone, 12 on the tablet.
    static double margin();

    void layoutSubviews() override;
    void prepareForReuse() override;

    std::string className() const override { return "ZVIncentiveCell"; }

protected:
    void buildCommon();
    os::Ref<os::Label> addLabel(const os::Rect& frame, double fontSize, bool bold, const os::Color& color,
                                const char* text = nullptr, long lines = 1);
    static void placeCaption(const os::Ref<os::Label>& caption, const os::Rect& textFrame);

    os::Ref<ZVIncentiveCellSize> cellSize_;
    os::Ref<os::Label> title_, expirationLabel_, expirationDate_, restrictionsLabel_, restrictions_, commentsLabel_,
        comments_;
    os::Ref<os::View> separator_;
};
