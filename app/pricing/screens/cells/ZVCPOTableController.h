#pragma once
// The certified benefits of a style's vehicle as a table: a "Summary" header row, then one
// measured row per benefit.

#include <unordered_map>

#include "app/pricing/screens/cells/ZVCPOBenefitCell.h"
#include "app/pricing/screens/cells/ZVPricingSectionHeaderCell.h"
#include "os/ui/TableViewDataSource.h"

class ZVStyle;

class ZVCPOTableController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    ZVCPOTableController();
    ~ZVCPOTableController() override;

    const os::Ref<ZVStyle>& style() const { return style_; }
    void setStyle(os::Ref<ZVStyle> style) { style_ = std::move(style); }
    // Outlets filled while a nib is loaded with this controller as owner, emptied right after.
    os::Ref<ZVCPOBenefitCell> cpoBenefitCell() const { return cpoBenefitCell_.lock(); }
    void setCpoBenefitCell(const os::Ref<ZVCPOBenefitCell>& cell) { cpoBenefitCell_ = cell; }
    os::Ref<ZVPricingSectionHeaderCell> sectionHeaderCell() const { return sectionHeaderCell_.lock(); }
    void setSectionHeaderCell(const os::Ref<ZVPricingSectionHeaderCell>& cell) { sectionHeaderCell_ = cell; }
    const os::Ref<ZVCPOBenefitCell>& sizingCell() const { return sizingCell_; }

    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;

    std::string className() const override { return "ZVCPOTableController"; }

private:
    os::Ref<ZVCPOBenefit> benefitAt(long row) const;

    os::Ref<ZVStyle> style_;
    os::Weak<ZVCPOBenefitCell> cpoBenefitCell_;
    os::Weak<ZVPricingSectionHeaderCell> sectionHeaderCell_;
    os::Ref<ZVCPOBenefitCell> sizingCell_;
    std::unordered_map<std::string, double> rowHeights_;  // by the index path's key
};
