/*
 * Acts as data source and delegate of the pricing table, for new and used styles. The style and
 * its options decide the sections: a new style has a forecast section and an options title, a used
 * one has title, mileage and condition sections, and the option groups come after these. Option
 * heights are measured with off-table cells and cached by index path, and the cell code reads the
 * same cache. Taps change the style or its options, refresh the table and then tell the delegate.
 * The section count, row count, title, cell, height and selection methods share one numbering and
 * must change together.
 */
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/core/IndexPathKey.h"
#include "app/core/ZCNibUtil.h"
#include "app/core/ZCUtil.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPricingRepository2.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/pricing/screens/summary/ZVForecastCell.h"
#include "app/pricing/screens/table/ZVConditionCell.h"
#include "app/pricing/screens/table/ZVFlatTableHeaderCell.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVOptionCell.h"
#include "app/pricing/screens/table/ZVPricingCellSize.h"
#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/widgets/tables/ZVCellExpansionController.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Value.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewController.h"

namespace {

constexpr const char* kForecastReuseIdentifier = "ForecastCell";
constexpr const char* kNoOptionsTitle = "Options are not available for this vehicle.";
constexpr const char* kDamagedTitle = "Damaged";
constexpr const char* kDamagedBody =
    "Sorry, Zemvale does not provide estimates for damaged vehicles.\n\n"
    "To derive a value for a \"Damaged\" vehicle, simply take the \"Average\" condition and subtract the cost of "
    "restoring the vehicle to \"Average\" condition.";
constexpr const char* kForecastTitle = "Forecast";
constexpr const char* kForecastBody =
    "Going Rate Price\u00ae Predicted Price Trends is Zemvale's forecast for most models over the course of the next "
    "30-days from the date this information is posted.  This feature is intended to help you decide whether you "
    "should buy or wait to buy that new car, truck or SUV that you've been researching on Zemvale.";
// Counted in characters of the field's text, so the largest mileage that can be typed is 999999.
constexpr std::size_t kMileageDigits = 6;

void registerForecastNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVNewAndUsedTableController>(
            ZVForecastCell::kNibName,
            [] {
                auto cell = ZVForecastCell::forecastCell();
                // Must equal the identifier used for dequeuing in the data source, or the loaded
                // cells would not be found for reuse.
                cell->setReuseIdentifier(kForecastReuseIdentifier);
                return cell;
            },
            [](const auto& controller, const auto& cell) { controller->setForecastCell(cell); });
    });
}

// Loads a nib with the controller as owner and hands over the cell its outlet then holds; `take`
// reads the outlet and empties it.
template <class Take> auto cellFromNib(const os::Ref<ZVNewAndUsedTableController>& owner, const std::string& name, Take take) {
    // Stays null when no nib is found under the name; the callers then build the cell directly.
    decltype(take()) cell;
    if (auto nib = os::Nib::nibWithName(name)) {
        auto objects = nib->instantiateWithOwner(owner);  // keeps the cell alive until taken
        cell = take();
    }
    return cell;
}

}  // namespace

ZVNewAndUsedTableController::ZVNewAndUsedTableController()
    : isiPad_(ZCUtil::isiPad()),
      toolTipController_(os::make<ZVToolTipController>()),
      cellExpansionController_(os::make<ZVCellExpansionController>()) {
    // Registration has to come before the first cell is loaded. It runs for every controller, but
    // the forecast, mileage, condition and header registrations take effect once per process.
    ZVOptionCell::registerNibs();
    ZVMileageCell::registerNibs();
    ZVConditionCell::registerNibs();
    ZVFlatTableHeaderCell::registerNibs();
    registerForecastNibs();
    cellSizeCache_.reserve(50);
}

ZVNewAndUsedTableController::~ZVNewAndUsedTableController() = default;

// Compares object identity, so setting the same style again keeps the cache and the failure flag.
// For another style the cached sizes must go, because they are keyed by position and would
// otherwise be applied to different options. The table is not reloaded here.
void ZVNewAndUsedTableController::setStyle(const os::Ref<ZVStyle>& style) {
    if (style == style_) return;
    cellSizeCache_.clear();
    style_ = style;
    isUsed_ = style_ && style_->isUsed();
    optionsLoadFailed_ = false;
}

// Until heights are measured again, pricingCellSize() gives null for the option rows.
void ZVNewAndUsedTableController::invalidateSizeCache() { cellSizeCache_.clear(); }

void ZVNewAndUsedTableController::setPricingCellSize(const os::Ref<ZVPricingCellSize>& size, const os::IndexPath& path) {
    cellSizeCache_[indexPathKey(path.section, path.row)] = size;
}

os::Ref<ZVPricingCellSize> ZVNewAndUsedTableController::pricingCellSize(const os::IndexPath& path) const {
    auto found = cellSizeCache_.find(indexPathKey(path.section, path.row));
    return found == cellSizeCache_.end() ? nullptr : found->second;
}

os::Ref<ZVStyleOptions> ZVNewAndUsedTableController::options() const { return style_ ? style_->options() : nullptr; }

// Prefers the view of the owning controller and falls back to the stored view; messageView() uses
// the opposite order.
os::Ref<os::View> ZVNewAndUsedTableController::controllerView() const {
    if (auto c = controller()) return c->view();
    return view_;
}

os::Ref<os::View> ZVNewAndUsedTableController::messageView() const { return view_ ? view_ : controllerView(); }

// ---- Layout ----

long ZVNewAndUsedTableController::numberOfSectionsInTableView(os::TableView&) {
    auto o = options();
    // Options that are still null are not the same as loaded options that report none: the latter,
    // like a failed load, reduce the table to a single message row.
    if ((o && !o->hasOptions()) || showsOptionsFailure()) return 1;
    const long groups = o ? o->groupCount() : 0;
    // Group sections follow the offset and two fixed sections. With an offset of 1 and three
    // groups there are 6 sections, and the groups take 3 to 5.
    return groups == 0 ? usedOffset() + 1 : usedOffset() + groups + 2;
}

long ZVNewAndUsedTableController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto o = options();
    if ((o && !o->hasOptions()) || showsOptionsFailure()) return 1;
    if (section == 0) return usedOffset();
    // A used style has a title and the mileage field here; a new one has just the title above its
    // option groups.
    if (section == 1) return isUsed_ ? 2 : 1;
    // One title row plus the conditions. The iPad has one row fewer, which drops the last
    // condition: five conditions give 6 rows on the phone and 5 on the iPad.
    if (isUsed_ && section == 2)
        return static_cast<long>(ZVGRPCondition::grpConditions().size()) + 1 - (isiPad_ ? 1 : 0);
    // Converts the section to a group index; the extra row below is the group's title, which
    // remains even if the group is not found.
    auto group = o ? o->optionGroupWithIndex(section - usedOffset() - 2) : nullptr;
    return (group ? group->optionsCount() : 0) + 1;
}

std::string ZVNewAndUsedTableController::getTitleForSection(long section) const {
    auto o = options();
    // Tested before the options, because after a failed load there may be none and the other
    // message would be shown instead.
    if (showsOptionsFailure()) return kOptionsFailedTitle;
    if (!o || o->optionsCount() == 0) return kNoOptionsTitle;
    if (isUsed_) {
        if (section == 0) return "Customize your Appraisal";
        if (section == 1) return "Enter Mileage";
        if (section == 2) return "Determine Vehicle Condition";
    } else {
        if (section == 0) return "";
        if (section == 1) return "Add Options";
    }
    auto group = o->optionGroupWithIndex(section - usedOffset() - 2);
    return group ? group->name().value_or("") : std::string();
}

// Gives null for title rows and for sections ahead of the groups, which callers rely on to ignore
// such rows. With an offset of 1, section 4 and row 2 mean group 1 and option 1, both counted from
// zero.
os::Ref<ZVStyleOption> ZVNewAndUsedTableController::optionAtIndexPath(const os::IndexPath& path) const {
    auto o = options();
    if (!o || !o->hasOptions() || path.row < 1 || path.section < usedOffset() + 2) return nullptr;
    auto group = o->optionGroupWithIndex(path.section - usedOffset() - 2);
    return group ? group->optionWithIndex(path.row - 1) : nullptr;
}

// ---- Cells ----

os::Ref<os::TableViewCell> ZVNewAndUsedTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    auto self = this->self<ZVNewAndUsedTableController>();
    auto o = options();
    // The same test as in the section and row counts; the two must agree, or the message row would
    // be drawn as some other kind of cell.
    const bool single = (o && !o->hasOptions()) || showsOptionsFailure();

    // Has to precede the title test below, since the forecast is itself in row 0.
    if (!single && !isUsed_ && path.section == 0) {
        auto cell = std::dynamic_pointer_cast<ZVForecastCell>(table.dequeueReusableCellWithIdentifier(kForecastReuseIdentifier));
        // Each kind of cell is sought in the same order: a recycled one, one from the nib, and
        // last one built directly.
        if (!cell) cell = cellFromNib(self, ZCNibUtil::platformNibName(ZVForecastCell::kNibName), [this] {
                auto c = forecastCell();
                // Emptying the outlet after reading it keeps a later load from handing out this
                // cell a second time.
                setForecastCell(nullptr);
                return c;
            });
        if (!cell) cell = ZVForecastCell::forecastCell();
        auto price = style_ ? style_->price() : nullptr;
        // A missing rating is passed as 0, which the view words as unknown. A fractional one loses
        // its fraction: 4.7 is treated as 4.
        const auto rating = price ? price->grpRating() : std::nullopt;
        // A rating out of any sensible range (from the back end) is clamped before it becomes whole.
        cell->setForecastForStyle(rating ? static_cast<std::int64_t>(std::clamp(*rating, -1e9, 1e9)) : 0, style_);
        return cell;
    }

    if (single || path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ZVFlatTableHeaderCell>(
            table.dequeueReusableCellWithIdentifier(ZVFlatTableHeaderCell::kReuseIdentifier));
        if (!cell) cell = cellFromNib(self, ZVFlatTableHeaderCell::kNibName, [this] {
                auto c = headerCell();
                setHeaderCell(nullptr);
                return c;
            });
        if (!cell) cell = ZVFlatTableHeaderCell::cell();
        // The message row comes through here too, and getTitleForSection() then returns the
        // failure or no-options text.
        cell->titleLabel()->setText(getTitleForSection(path.section));
        return cell;
    }

    if (isUsed_ && path.section == 1) {
        auto cell = std::dynamic_pointer_cast<ZVMileageCell>(table.dequeueReusableCellWithIdentifier(ZVMileageCell::kReuseIdentifier));
        if (!cell) cell = cellFromNib(self, ZCNibUtil::platformNibName(ZVMileageCell::kNibName), [this] {
                auto c = mileageCell();
                setMileageCell(nullptr);
                return c;
            });
        if (!cell) cell = ZVMileageCell::cell();
        // Set on each pass, because loading the nib fills just the outlet and does not connect the
        // text field.
        cell->mileageTextField()->setDelegate(std::static_pointer_cast<os::TextFieldDelegate>(self));
        if (isiPad_) cell->setKeyboardToolbar(keyboardToolbar_);
        auto mileage = style_ ? style_->mileage() : std::nullopt;
        // The bounds are checked before the cast, since converting a double that does not fit a
        // long is undefined. 12345.8 is shown as 12345.
        cell->setMileage(mileage && std::isfinite(*mileage) && std::abs(*mileage) < 1e15
                             ? std::optional<long>(static_cast<long>(*mileage))
                             : std::nullopt);
        return cell;
    }

    if (isUsed_ && path.section == 2) {
        auto cell = std::dynamic_pointer_cast<ZVConditionCell>(
            table.dequeueReusableCellWithIdentifier(ZVConditionCell::kReuseIdentifier));
        if (!cell) cell = cellFromNib(self, ZCNibUtil::platformNibName(ZVConditionCell::kNibName), [this] {
                auto c = conditionCell();
                setConditionCell(nullptr);
                return c;
            });
        if (!cell) cell = ZVConditionCell::cell();
        // Repeated for recycled cells and for those built directly, which have not gone through
        // the nib's connection step.
        cell->setDelegate(std::static_pointer_cast<ZVConditionCellDelegate>(self));
        auto condition = ZVGRPCondition::grpConditionForIndex(path.row - 1);
        // Conditions are compared by identity, so the style must hold the very object that the
        // shared list returns.
        cell->setConditionSelected(condition, condition && style_ && condition == style_->condition());
        return cell;
    }

    auto option = optionAtIndexPath(path);
    const bool color = option && option->isColor();
    // Colours and other options have separate identifiers, so a recycled cell has the right layout
    // for its row. A null option uses the plain kind.
    const char* identifier = color ? ZVOptionCell::kColorReuseIdentifier : ZVOptionCell::kOptionReuseIdentifier;
    auto cell = std::dynamic_pointer_cast<ZVOptionCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        if (color)
            cell = cellFromNib(self, ZCNibUtil::platformNibName(ZVOptionCell::kColorNibName), [this] {
                auto c = colorCell();
                setColorCell(nullptr);
                return c;
            });
        else
            cell = cellFromNib(self, ZCNibUtil::platformNibName(ZVOptionCell::kOptionNibName), [this] {
                auto c = optionCell();
                setOptionCell(nullptr);
                return c;
            });
    }
    if (!cell) {
        cell = color ? ZVOptionCell::colorCell() : ZVOptionCell::optionCell();
        cell->setController(self);
    }
    // The size was stored under this path when the row's height was asked for; it is null if that
    // has not happened since the cache was cleared.
    cell->setOptionWithSizeForStyle(option, pricingCellSize(path), style_);
    // Row 1 lies directly under the group title and needs no line above it.
    cell->setShowsSeparator(path.row > 1);
    return cell;
}

// ---- Heights ----

void ZVNewAndUsedTableController::loadSizingCells() {
    // The two measuring cells are loaded on first use and kept for the controller's lifetime.
    // Taking them out of the outlets keeps them from being handed out as table rows.
    auto self = this->self<ZVNewAndUsedTableController>();
    if (!optionSizingCell_) {
        optionSizingCell_ = cellFromNib(self, ZCNibUtil::platformNibName(ZVOptionCell::kOptionNibName), [this] {
            auto c = optionCell();
            setOptionCell(nullptr);
            return c;
        });
        if (!optionSizingCell_) optionSizingCell_ = ZVOptionCell::optionCell();
        optionSizingCell_->setupSizingResizeMask();
    }
    if (!colorSizingCell_) {
        colorSizingCell_ = cellFromNib(self, ZCNibUtil::platformNibName(ZVOptionCell::kColorNibName), [this] {
            auto c = colorCell();
            setColorCell(nullptr);
            return c;
        });
        if (!colorSizingCell_) colorSizingCell_ = ZVOptionCell::colorCell();
        colorSizingCell_->setupSizingResizeMask();
    }
}

double ZVNewAndUsedTableController::heightForOptionCellWithOptionWithIndexPath(os::TableView& table,
                                                                              const os::Ref<ZVStyleOption>& option,
                                                                              const os::IndexPath& path) {
    loadSizingCells();
    // The measuring cells are not in the table, so its current width has to be given to them
    // before the text is wrapped and measured.
    const auto width = static_cast<float>(table.bounds().size.width);
    optionSizingCell_->updateWidth(width);
    colorSizingCell_->updateWidth(width);
    auto& sizing = option && option->isColor() ? colorSizingCell_ : optionSizingCell_;
    auto size = sizing->sizeThatFitsOption(option);
    // Stored for the cell code, so that the row is laid out with the measurement its height came
    // from.
    setPricingCellSize(size, path);
    // The table gets whole points: a measured 61.7 becomes 61, while the cached size keeps the
    // fraction.
    return std::trunc(size->actualHeight);
}

std::optional<double> ZVNewAndUsedTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                    const os::IndexPath& path) {
    if (!isUsed_) {
        // Taller than the forecast cell's own 64 points; the view inside stretches with the row
        // through its resizing mask.
        if (path.section == 0) return 77.0;
        if (path.row == 0) return 26.0;
    } else {
        // The fixed heights for a used style repeat the frames the cells give themselves in
        // setUp(): 26, 50 and 78. Change both places together.
        if (path.row == 0) return 26.0;
        if (path.section == 1) return 50.0;
        if (path.section == 2) return 78.0;
    }
    return heightForOptionCellWithOptionWithIndexPath(table, optionAtIndexPath(path), path);
}

// ---- Selection ----

std::optional<os::IndexPath> ZVNewAndUsedTableController::tableViewWillSelectRowAtIndexPath(os::TableView& table,
                                                                                           const os::IndexPath& path) {
    auto cell = table.cellForRowAtIndexPath(path);
    // An empty result refuses the selection. A row without a cell at the moment is let through.
    if (cell && !cell->isUserInteractionEnabled()) return std::nullopt;
    return path;
}

void ZVNewAndUsedTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // Certified styles, title rows and the first section do not react to taps. For a used style
    // the mileage section also falls through the branches below without effect.
    if (!style_ || style_->isCPO() || path.row == 0 || path.section == 0) return;
    if (!isUsed_) {
        didSelectColorOrOptionWithIndexPath(path);
    } else if (path.section == 2) {
        didSelectGRPConditionAtIndexPath(table, path);
    } else if (path.section >= 3) {
        didSelectColorOrOptionWithIndexPath(path);
    }
}

void ZVNewAndUsedTableController::didSelectGRPConditionAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // Done before the early returns, so the row loses its highlight whether or not the choice is
    // accepted.
    table.deselectRowAtIndexPath(path, true);
    auto condition = ZVGRPCondition::grpConditionForIndex(path.row - 1);
    if (!condition || !style_) return;
    // Shows an explanation and returns before the style is changed, so the earlier condition stays
    // chosen.
    if (condition->conditionId() == "DAMAGED") {
        if (toolTipController_) toolTipController_->presentInViewWithTitleAndBody(messageView(), kDamagedTitle, kDamagedBody);
        return;
    }
    // Must come before the loop, which marks the rows by comparing them with the style's current
    // condition.
    style_->setCondition(condition);
    const auto& all = ZVGRPCondition::grpConditions();
    // Updates the cells in place instead of reloading the table. Condition i is in row i + 1,
    // after the title, and rows without a cell are skipped; they get their state when they are
    // next created.
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto cell = std::dynamic_pointer_cast<ZVConditionCell>(
            table.cellForRowAtIndexPath({2, static_cast<long>(i) + 1}));
        if (cell) cell->setConditionSelected(all[i], all[i] == style_->condition());
    }
    if (auto d = delegate()) d->didSelectGRPCondition();
}

void ZVNewAndUsedTableController::didSelectColorOrOptionWithIndexPath(const os::IndexPath& path) {
    auto option = optionAtIndexPath(path);
    // Included options cannot be changed, and tapping the chosen colour again does nothing. A
    // selected option that is not a colour still goes on.
    if (!option || option->included() || (option->isColor() && option->selected())) return;
    if (!isUsed_) selectOptionAtIndexPath(option, path);
    else selectUsedOptionAtIndexPath(option, path);
}

// For a new style the repository works out the change from the current selection and the tapped
// option. The table is dimmed and the spinner runs until the callback arrives.
void ZVNewAndUsedTableController::selectOptionAtIndexPath(const os::Ref<ZVStyleOption>& option, const os::IndexPath&) {
    auto o = options();
    if (!o) return;
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto t = table()) t->setAlpha(0.5);
    // Weak, so that a pending request does not keep the controller alive after its screen has
    // gone.
    os::Weak<ZVNewAndUsedTableController> weak = self<ZVNewAndUsedTableController>();
    auto repository = ZVPricingRepository2::newInstance();
    // The callback captures the repository as well, which keeps it alive after this method
    // returns, for as long as the callback is held.
    repository->loadOptionConfigurationsCurrentOptionsSelectedOptionCallback(
        style_, o->selectedOptions(), option, [weak, option, repository](std::optional<os::Error> error) {
            // The views are touched on the main queue, whichever thread the callback arrives on.
            os::DispatchQueue::main()->async([weak, option, error] {
                auto self = weak.lock();
                if (!self) return;
                // Spinner and dimming are undone before the error is looked at, so a failed
                // request does not leave the table faded.
                if (auto spinner = self->activityIndicator()) spinner->stopAnimating();
                auto t = self->table();
                if (t) t->setAlpha(1);
                if (error) return;  // the table keeps what it showed
                if (t) t->reloadData();
                // Told last, and after success alone, so the delegate finds the table already
                // reloaded.
                if (auto d = self->delegate()) d->didSelectOption(option);
            });
        });
}

// For a used style the selection changes at once in the options object, with no request, spinner
// or dimming.
void ZVNewAndUsedTableController::selectUsedOptionAtIndexPath(const os::Ref<ZVStyleOption>& option, const os::IndexPath&) {
    if (auto o = options()) o->select(option->optionId());
    if (auto t = table()) t->reloadData();
    if (auto d = delegate()) d->didSelectUsedOption(option);
}

// ---- Actions from the cells ----

void ZVNewAndUsedTableController::infoTapped(const os::Ref<ZVOptionCell>& cell) {
    auto t = table();
    if (!t || !cell) return;
    // Looked up at the time of the tap, because a recycled cell can stand for another row than
    // before.
    auto path = t->indexPathForCell(cell);
    if (!path) return;
    auto option = optionAtIndexPath(*path);
    if (!option) return;
    // The state is kept in the option and not in the cell, so it outlives scrolling and reuse. It
    // must be flipped before the steps below, which read it.
    option->setExpanded(!option->expanded());
    if (cellExpansionController_)
        cellExpansionController_->tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(
            *t, *path, option->expanded(), headerView_ ? static_cast<float>(headerView_->frame().size.height) : 0.0f);
    cell->setOptionWithSizeForStyle(option, pricingCellSize(*path), style_);
    // An empty update block makes the table ask for its row heights again, as in UIKit, so the row
    // grows or shrinks without a reload.
    t->beginUpdates();
    t->endUpdates();
    if (auto d = delegate()) d->didTapInfoCell();
}

// Explains a condition without choosing it: the style and the selection marks stay as they are. A
// cell that is no longer in the table is ignored.
void ZVNewAndUsedTableController::didTapTooltip(const os::Ref<ZVConditionCell>& cell) {
    auto t = table();
    auto path = t && cell ? t->indexPathForCell(cell) : std::nullopt;
    if (!path) return;
    auto condition = ZVGRPCondition::grpConditionForIndex(path->row - 1);
    if (condition && toolTipController_)
        toolTipController_->presentInViewWithTitleAndBody(controllerView(), condition->name(), condition->tooltip());
}

void ZVNewAndUsedTableController::forecastToolTipPressed() {
    if (toolTipController_) toolTipController_->presentInViewWithTitleAndBody(controllerView(), kForecastTitle, kForecastBody);
}

// ---- Scrolling and the mileage field ----

void ZVNewAndUsedTableController::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (auto d = delegate()) d->tableDidScroll(scrollView);
}

void ZVNewAndUsedTableController::scrollViewWillBeginDragging(os::ScrollView&) {
    // Posted when a drag begins, not at each scroll step, with this controller as the sender.
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification, self<ZVNewAndUsedTableController>());
}

bool ZVNewAndUsedTableController::textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                                         const std::string& replacement) {
    // An empty replacement is a deletion and has to pass. "0" is named separately because its
    // value fails the test for a positive number.
    const bool number = replacement == "0" || replacement.empty() || os::leadingInteger64(replacement) > 0;
    if (!number || range.location >= kMileageDigits) return false;
    // Neither a paste nor a digit typed ahead of the others makes more than six characters.
    const std::size_t length = field.textLength();
    // Limited to the text after the start of the range, so the subtraction below cannot wrap
    // around in unsigned arithmetic.
    const std::size_t removed = std::min(range.length, length > range.location ? length - range.location : 0);
    const std::size_t added = os::AttributedString(replacement).length();
    // With "12345", appending "6" gives 5 - 0 + 1 = 6 and is accepted; replacing two digits by
    // four gives 5 - 2 + 4 = 7 and is refused.
    return length - removed + added <= kMileageDigits;
}
