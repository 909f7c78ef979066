#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"

#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/widgets/ZVCellExpansionController.h"

ZVNewAndUsedTableController::ZVNewAndUsedTableController() = default;
ZVNewAndUsedTableController::~ZVNewAndUsedTableController() = default;

void ZVNewAndUsedTableController::setStyle(const os::Ref<ZVStyle>& style) { style_ = style; }
void ZVNewAndUsedTableController::invalidateSizeCache() { cellSizeCache_.clear(); }
void ZVNewAndUsedTableController::setPricingCellSize(const os::Ref<ZVPricingCellSize>&, const os::IndexPath&) {}
os::Ref<ZVPricingCellSize> ZVNewAndUsedTableController::pricingCellSize(const os::IndexPath&) const { return nullptr; }
std::string ZVNewAndUsedTableController::getTitleForSection(long) const { return ""; }
void ZVNewAndUsedTableController::infoTapped(const os::Ref<ZVOptionCell>&) {}
void ZVNewAndUsedTableController::didTapTooltip(const os::Ref<ZVConditionCell>&) {}
void ZVNewAndUsedTableController::forecastToolTipPressed() {}
long ZVNewAndUsedTableController::numberOfSectionsInTableView(os::TableView&) { return 0; }
long ZVNewAndUsedTableController::tableViewNumberOfRowsInSection(os::TableView&, long) { return 0; }
os::Ref<os::TableViewCell> ZVNewAndUsedTableController::tableViewCellForRowAtIndexPath(os::TableView&,
                                                                                       const os::IndexPath&) {
    return os::make<os::TableViewCell>();
}
std::optional<double> ZVNewAndUsedTableController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                    const os::IndexPath&) {
    return std::nullopt;
}
void ZVNewAndUsedTableController::tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath&) {}
void ZVNewAndUsedTableController::scrollViewDidScroll(os::ScrollView&) {}
void ZVNewAndUsedTableController::scrollViewWillBeginDragging(os::ScrollView&) {}
bool ZVNewAndUsedTableController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange,
                                                                         const std::string&) {
    return true;
}
