/*
 * Lets the user pick a vehicle's style from a table that is dragged open below a style bar. A drag
 * builds the panel in setupView(), resizes it as the finger moves, and on release either opens it
 * fully or closes it. Choices end in selectStyle(), which updates the bar and the vehicle before
 * dismiss() closes the panel and can report to the delegate. presenting_ is true only from the end
 * of the opening animation until removeView(). Heights build on the closed size recorded in
 * viewDidLoad(), so that must run before any drag.
 */
#include "app/selection/ZVStylePickerController.h"

#include <cmath>

#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/widgets/tables/ZCTitledSectionHeader.h"
#include "os/gfx/TextLayout.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"

namespace {

constexpr double kRowWidth = 320;

// Builds the row in code and hands each subview to the cell's setters. The text labels are 320 -
// 60 = 260 wide from x 15, so they end at 275, clear of the checkmark at 284 and the chevron at
// 290.
os::Ref<ZVStylePickerCell> buildCell() {
    auto cell = os::make<ZVStylePickerCell>();
    cell->setFrame(os::Rect(0, 0, kRowWidth, 60));
    auto content = cell->contentView();
    auto name = os::make<os::Label>(os::Rect(15, 8, kRowWidth - 60, 20));
    name->setFont(os::Font::boldSystemFont(15));
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto names = os::make<os::Label>(os::Rect(15, 28, kRowWidth - 60, 24));
    names->setFont(os::Font::systemFont(12));
    names->setTextColor(os::Color::darkGray());
    // Zero means no line limit, so the text wraps; the row height from measured() relies on that.
    names->setNumberOfLines(0);
    names->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto price = os::make<os::Label>(os::Rect(kRowWidth - 120, 8, 80, 20));
    price->setHidden(true);
    auto check = os::make<os::ImageView>(os::ImageRegistry::imageNamed("StylePickerCheckmark"));
    check->setFrame(os::Rect(kRowWidth - 36, 20, 20, 20));
    check->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    auto chevron = os::make<os::ImageView>(os::ImageRegistry::imageNamed("StylePickerChevron"));
    chevron->setFrame(os::Rect(kRowWidth - 30, 22, 10, 16));
    chevron->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    for (os::Ref<os::View> v : {os::Ref<os::View>(name), os::Ref<os::View>(names), os::Ref<os::View>(price),
                                os::Ref<os::View>(check), os::Ref<os::View>(chevron)})
        content->addSubview(v);
    cell->setStyleNameLabel(name);
    cell->setNamesLabel(names);
    cell->setPriceLabel(price);
    cell->setCheckmark(check);
    cell->setChevron(chevron);
    return cell;
}

// Gives the height the text needs when wrapped to the label's current width in the label's font;
// 1e7 serves as an unlimited height. Rounding up keeps a fractional height from clipping the last
// line. Missing or empty text, or a missing label, counts as 0.
double measured(const std::optional<std::string>& text, const os::Ref<os::Label>& label) {
    if (!text || text->empty() || !label) return 0;
    return std::ceil(os::boundingRectWithSize(os::AttributedString(*text), os::Size{label->frame().size.width, 1e7},
                                              os::UsesLineFragmentOrigin, label->font())
                         .size.height);
}

}  // namespace

void ZVStylePickerController::registerNibs() {
    // The constructor calls this for each controller, so the check keeps a nib from being
    // registered twice.
    if (!os::Nib::hasNib(kPickerNib))
        os::Nib::registerNib(kPickerNib, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            auto view = os::make<os::View>(os::Rect(0, 0, kRowWidth, 300));
            view->setBackgroundColor(os::Color::withWhite(0.93));
            view->setClipsToBounds(true);
            view->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            auto table = os::make<os::TableView>(view->bounds(), os::TableViewStyle::Plain);
            table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            table->setBackgroundColor(os::Color::withWhite(0.93));
            view->addSubview(table);
            // Plays the part of the nib's outlets: the owner receives the view and the table, and
            // becomes the table's data source and delegate.
            if (auto c = os::cast<ZVStylePickerController>(owner)) {
                c->setStylePickerView(view);
                c->setTable(table);
                table->setDataSource(c);
                table->setDelegate(c);
            }
            return {view};
        });
    if (!os::Nib::hasNib(kCellNib))
        os::Nib::registerNib(kCellNib, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            auto cell = buildCell();
            if (auto c = os::cast<ZVStylePickerController>(owner)) c->setStylePickerCell(cell);
            return {cell};
        });
}

ZVStylePickerController::ZVStylePickerController() { registerNibs(); }

void ZVStylePickerController::setVehicle(const os::Ref<ZVVehicle>& vehicle) {
    // Compares object identity, so setting the same vehicle again does not reload the table, even
    // if its contents have changed.
    bool changed = vehicle != vehicle_;
    vehicle_ = vehicle;
    if (changed)
        if (auto t = table()) t->reloadData();
}

void ZVStylePickerController::viewDidLoad() {
    if (auto bar = styleView()) {
        // Weak, so the recognizers' handlers do not keep the controller alive.
        os::Weak<ZVStylePickerController> weak = self<ZVStylePickerController>();
        auto pan = os::make<os::PanGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& g) {
                if (auto s = weak.lock()) s->stylePanned(g);
            },
            this);
        auto tap = os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& g) {
                if (auto s = weak.lock()) s->styleTapped(g);
            },
            this);
        bar->addGestureRecognizer(pan);
        bar->addGestureRecognizer(tap);
    }
    auto expanded = expandedView();
    // The closed size, which later serves as the lower limit for drags, the base for the open
    // height and the target when closing.
    expandedViewInitialSize_ = expanded ? expanded->frame().size : os::Size();
}

// Prefers the selected style, then the vehicle's default style; the result is empty if neither has
// a position in the list.
std::optional<os::IndexPath> ZVStylePickerController::currentIndexPath() const {
    if (!vehicle_) return std::nullopt;
    auto path = vehicle_->indexPathForSelectedStyle();
    if (!path) path = vehicle_->indexPathForStyle(vehicle_->defaultStyle());
    if (!path) return std::nullopt;
    return os::IndexPath{path->first, path->second};
}

void ZVStylePickerController::promptForStyleIfRequired() {
    // Done before the vehicle check, so that a missing vehicle also clears the bar.
    if (auto bar = styleView()) bar->setStyle(vehicle_ ? vehicle_->selectedStyle() : nullptr);
    if (!vehicle_) return;
    if (vehicle_->selectedStyle()) {
        // The style was already chosen, so an open panel closes without telling the delegate
        // again.
        dismiss(false);
        return;
    }
    auto all = vehicle_->allStyles();
    // A single style leaves nothing to choose and is selected at once. With none or several,
    // presentStyleList() decides.
    if (all.size() == 1)
        selectStyle(all.front());
    else
        presentStyleList();
}

bool ZVStylePickerController::requiresStyle(const os::Ref<ZVVehicle>& vehicle) const {
    return vehicle && !vehicle->selectedStyle();
}

// Leads to a dismissal either way: an existing selection is kept, otherwise the default style is
// selected first, or null when there is no vehicle.
void ZVStylePickerController::presentStyleList() {
    if (vehicle_ && vehicle_->selectedStyle())
        dismiss();
    else
        selectStyle(vehicle_ ? vehicle_->defaultStyle() : nullptr);
}

void ZVStylePickerController::styleTapped(const os::Ref<os::GestureRecognizer>&) { presentStyleList(); }

void ZVStylePickerController::stylePanned(const os::Ref<os::GestureRecognizer>& sender) {
    auto pan = os::cast<os::PanGestureRecognizer>(sender);
    if (!pan) return;
    auto expanded = expandedView();
    auto velocity = pan->velocityInView(expanded);
    auto translation = pan->translationInView(expanded);
    switch (pan->state()) {
        case os::GestureRecognizerState::Began: setupView(); break;
        case os::GestureRecognizerState::Changed: openPickerToPointWithVelocity(translation, velocity); break;
        case os::GestureRecognizerState::Ended: completePanGesture(); break;
        default: break;
    }
}

// Shifts the container's movable subviews by dy so that they make room for the panel; 0 puts them
// back. It walks a copy of the subview list, so the loop does not depend on the live one.
void ZVStylePickerController::transformSubviews(double dy) {
    auto container = containerView();
    if (!container) return;
    auto transform = dy == 0 ? os::AffineTransform::identity() : os::AffineTransform::makeTranslation(0, dy);
    for (const auto& sub : std::vector<os::Ref<os::View>>(container->subviews()))
        if (shouldTransformView(sub)) sub->setTransform(transform);
}

void ZVStylePickerController::openPickerToPointWithVelocity(os::Point translation, os::Point) {
    auto expanded = expandedView();
    if (!expanded) return;
    // The translation counts from where the drag began: the full height if the panel was open,
    // else the closed one. With a closed height of 44, dragging down 120 gives 164 and shifts the
    // other views by 120. From an open height of 330, dragging up 100 gives 230 and a shift of
    // 186.
    double base = presenting_ ? expandedViewLastFullSize_.height : expandedViewInitialSize_.height;
    double height = std::ceil(translation.y + base);
    double panelHeight = stylePickerView_ ? stylePickerView_->frame().size.height : 0;
    // Heights out of range are ignored rather than clamped, so the panel stays at the last
    // accepted height.
    if (height < expandedViewInitialSize_.height || height > stylePickerFrame().size.height + panelHeight) return;
    auto frame = expanded->frame();
    frame.size.height = height;
    expanded->setFrame(frame);
    transformSubviews(height - expandedViewInitialSize_.height);
}

// Distance and speed play no part: releasing a drag on a panel not yet open opens it fully, and
// releasing one on an open panel closes it, taking the default style if none is selected.
void ZVStylePickerController::completePanGesture() {
    if (!presenting_)
        present();
    else if (vehicle_ && vehicle_->selectedStyle())
        dismiss();
    else
        selectStyle(vehicle_ ? vehicle_->defaultStyle() : nullptr);
}

void ZVStylePickerController::setupView() {
    // An open panel is already built, and the drag should move that one rather than a new copy.
    if (presenting_) return;
    if (stylePickerView_)
        if (auto super = stylePickerView_->superview()) super->bringSubviewToFront(stylePickerView_);
    auto rect = stylePickerFrame();
    // Clears what an earlier, unfinished drag may have left behind, so two panels never overlap.
    removeView();
    // Fills stylePickerView_ and the table through the owner, which is why the view is checked
    // right afterwards and table() is read only below.
    os::Nib::nibWithName(kPickerNib)->instantiateWithOwner(self<ZVStylePickerController>());
    if (!stylePickerView_) return;
    auto frame = rect;
    // Starts almost flat; the view's flexible height lets it grow with its superview.
    frame.size.height = 1;
    stylePickerView_->setFrame(frame);
    auto t = table();
    if (t) t->setAccessibilityLabel("Styles Table");
    if (auto holder = holderView()) holder->addSubview(stylePickerView_);
    auto expanded = expandedView();
    if (expanded) expanded->sendSubviewToBack(stylePickerView_);

    topShadowView_ = os::make<os::ImageView>(os::ImageRegistry::imageNamed("TextFadeGray_Top.png"));
    auto top = topShadowView_->frame();
    top.origin = os::Point{0, 0};
    top.size.width = rect.size.width;
    topShadowView_->setFrame(top);
    // Hidden while the table is at its top; scrollViewDidScroll() reveals it.
    topShadowView_->setHidden(true);
    stylePickerView_->addSubview(topShadowView_);

    bottomShadowView_ = os::make<os::ImageView>(os::ImageRegistry::imageNamed("StyleBarShadow.png"));
    bottomShadowView_->setAutoresizingMask(os::AutoresizingFlexibleTopMargin);
    auto bottom = bottomShadowView_->frame();
    if (expanded) bottom.size.width = expanded->bounds().size.width;
    // Placed just above the top edge of the expanded view. The flexible top margin keeps its
    // distance to the bottom edge, so when the view grows by 120 the shadow moves down 120 and
    // stays just above the strip that was visible when closed.
    bottom.origin = os::Point{0, -bottom.size.height};
    bottomShadowView_->setFrame(bottom);
    if (expanded) expanded->addSubview(bottomShadowView_);

    if (t) {
        t->setContentOffset(os::Point{0, 0});
        t->selectRowAtIndexPath(currentIndexPath(), false, os::TableViewScrollPosition::None);
    }
}

// Resets the panel to its unbuilt state. Scrolling is turned back on here because present() turned
// it off.
void ZVStylePickerController::removeView() {
    if (stylePickerView_) stylePickerView_->removeFromSuperview();
    stylePickerView_ = nullptr;
    table_.reset();
    presenting_ = false;
    if (auto s = scrollView()) s->setScrollEnabled(true);
}

// Works out the space left below the header in the visible part of the scroll view. The converted
// position is in content coordinates, so the scroll offset is taken off first: with a scroll
// height of 480, a header at 200, an offset of 50 and a bar of 44, the height is 480 - 150 - 44 =
// 286. Without the expanded or scroll view the result is an empty rectangle.
os::Rect ZVStylePickerController::stylePickerFrame() const {
    auto expanded = expandedView();
    auto scroll = scrollView();
    if (!expanded || !scroll) return os::Rect();
    auto origin = expanded->frame().origin;
    auto super = expanded->superview();
    double headerTop = super ? super->convertPointToView(origin, scroll).y : origin.y;
    double barHeight = styleView() ? styleView()->frame().size.height : 0;
    double height = scroll->frame().size.height - (headerTop - scroll->contentOffset().y) - barHeight;
    return os::Rect(0, 0, scroll->frame().size.width, height);
}

bool ZVStylePickerController::present() {
    if (auto d = delegate()) d->willShowPicker();
    double h = stylePickerFrame().size.height;
    // The open size is the closed height plus the free space, for example 44 + 286 = 330. It is
    // kept as the starting height for a later drag on the open panel.
    expandedViewLastFullSize_ = os::Size{expandedViewInitialSize_.width, expandedViewInitialSize_.height + h};
    if (auto s = scrollView()) s->setScrollEnabled(false);
    os::Weak<ZVStylePickerController> weak = self<ZVStylePickerController>();
    auto full = expandedViewLastFullSize_;
    os::ViewAnimation::animateWithDuration(
        kAnimationDuration, 0, os::ViewAnimationOptionAllowUserInteraction,
        [weak, full, h] {
            auto s = weak.lock();
            if (!s) return;
            if (auto expanded = s->expandedView()) expanded->setFrame(os::Rect(expanded->frame().origin, full));
            s->transformSubviews(h);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            // Selects the current row again, now scrolled to the middle, since the table has its
            // full height only after the animation.
            if (auto t = s->table()) t->selectRowAtIndexPath(s->currentIndexPath(), false, os::TableViewScrollPosition::Middle);
            s->presenting_ = true;
        });
    return true;
}

// When the panel is not open there is nothing to animate, so any report is made at once; otherwise
// it waits until the closing animation has ended.
void ZVStylePickerController::dismiss(bool report) {
    if (!presenting_) {
        if (report)
            if (auto d = delegate()) d->didPickStyle(vehicle_ ? vehicle_->selectedStyle() : nullptr);
        return;
    }
    os::Weak<ZVStylePickerController> weak = self<ZVStylePickerController>();
    auto closed = expandedViewInitialSize_;
    os::ViewAnimation::animateWithDuration(
        kAnimationDuration, 0, os::ViewAnimationOptionAllowUserInteraction,
        [weak, closed] {
            auto s = weak.lock();
            if (!s) return;
            if (auto expanded = s->expandedView()) expanded->setFrame(os::Rect(expanded->frame().origin, closed));
            s->transformSubviews(0);
        },
        [weak, report](bool) {
            auto s = weak.lock();
            if (!s) return;
            // The selected style is read here, at the end of the animation, so the delegate gets
            // the choice as it stands then.
            if (report)
                if (auto d = s->delegate()) d->didPickStyle(s->vehicle_ ? s->vehicle_->selectedStyle() : nullptr);
            // The bottom shadow belongs to the expanded view, so removing the picker view alone
            // would leave it on screen.
            if (s->topShadowView_) s->topShadowView_->removeFromSuperview();
            if (s->bottomShadowView_) s->bottomShadowView_->removeFromSuperview();
            s->topShadowView_ = nullptr;
            s->bottomShadowView_ = nullptr;
            s->removeView();
        });
}

void ZVStylePickerController::selectStyle(const os::Ref<ZVStyle>& style) {
    if (auto bar = styleView()) bar->setStyle(style);
    // Must come before dismiss(), which reads the style to report from the vehicle.
    if (vehicle_) vehicle_->setSelectedStyle(style);
    dismiss();
}

// The view that stays in place is not moved, and neither is its direct superview, which would
// carry it along. The expanded view changes its own height instead of being shifted.
bool ZVStylePickerController::shouldTransformView(const os::Ref<os::View>& view) const {
    auto staying = stayingInPlaceView();
    if (view == staying) return false;
    if (staying && view == staying->superview()) return false;
    if (view == expandedView()) return false;
    return true;
}

// Each trim is a section, and its styles are the rows. Without a vehicle the table is empty.
long ZVStylePickerController::numberOfSectionsInTableView(os::TableView&) {
    return vehicle_ ? static_cast<long>(vehicle_->trims().size()) : 0;
}

long ZVStylePickerController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto trim = vehicle_ ? vehicle_->trimAtIndex(section) : nullptr;
    return trim ? static_cast<long>(trim->styles().size()) : 0;
}

std::optional<std::string> ZVStylePickerController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    auto trim = vehicle_ ? vehicle_->trimAtIndex(section) : nullptr;
    return trim ? trim->name() : std::nullopt;
}

std::optional<double> ZVStylePickerController::tableViewHeightForHeaderInSection(os::TableView& table, long section) {
    // The 24 points match the height given to the header view; a trim without a name takes no
    // space.
    return tableViewTitleForHeaderInSection(table, section) ? 24.0 : 0.0;
}

os::Ref<os::View> ZVStylePickerController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    auto title = tableViewTitleForHeaderInSection(table, section);
    if (!title) return nullptr;
    return ZCTitledSectionHeader::make(table.bounds().size.width, 24, 3, os::Color::withWhite(0.85),
                                       os::Font::boldSystemFont(13), os::Color::fromHex(0x555555), *title)
        .view;
}

os::Ref<ZVStylePickerCell> ZVStylePickerController::loadCell() {
    // The loaded objects are held until the weak outlet is read.
    auto objects = os::Nib::nibWithName(kCellNib)->instantiateWithOwner(self<ZVStylePickerController>());
    auto cell = stylePickerCell();
    // The outlet is cleared so that a later load cannot pick up this cell; from here on the caller
    // holds it.
    stylePickerCell_.reset();
    return cell;
}

os::Ref<os::TableViewCell> ZVStylePickerController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                 const os::IndexPath& path) {
    auto cell = os::cast<ZVStylePickerCell>(table.dequeueReusableCellWithIdentifier(ZVStylePickerCell::kReuseIdentifier));
    if (!cell) cell = loadCell();
    auto style = vehicle_ ? vehicle_->styleAtIndexPath(path.section, path.row) : nullptr;
    auto name = style ? style->styleName() : nullptr;
    // Missing names are written as empty text, because a reused cell would otherwise still show
    // its former row's.
    cell->styleNameLabel()->setText(name && name->shortName() ? *name->shortName() : std::string());
    cell->namesLabel()->setText(name ? name->namesList() : std::string());
    auto selected = vehicle_ ? vehicle_->indexPathForSelectedStyle() : std::nullopt;
    // Row numbers start again in each trim, so the section has to match as well.
    bool current = selected && selected->first == path.section && selected->second == path.row;
    cell->checkmark()->setHidden(!current);
    return cell;
}

std::optional<double> ZVStylePickerController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                const os::IndexPath& path) {
    // One cell is kept purely for measuring, so heights use the same fonts and label widths as the
    // rows built by loadCell().
    if (!tempCell_) tempCell_ = loadCell();
    auto style = vehicle_ ? vehicle_->styleAtIndexPath(path.section, path.row) : nullptr;
    auto name = style ? style->styleName() : nullptr;
    std::optional<std::string> names;
    if (name) names = name->namesList();
    // The 16 is vertical padding: a name of 18 and a list of 30 give a row of 64.
    return measured(name ? name->shortName() : std::nullopt, tempCell_->styleNameLabel()) +
           measured(names, tempCell_->namesLabel()) + 16;
}

void ZVStylePickerController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    ZCTrackingService::sharedInstance()->setTid("style_cell_" + std::to_string(path.section));
    // The old checkmark goes before the new one is shown, so tapping the selected row again leaves
    // it checked. It also has to happen before selectStyle(), which changes the selected position.
    // A row without a cell is skipped and gets its checkmark state when it is next built.
    if (auto selected = vehicle_ ? vehicle_->indexPathForSelectedStyle() : std::nullopt)
        if (auto old = os::cast<ZVStylePickerCell>(table.cellForRowAtIndexPath(os::IndexPath{selected->first, selected->second})))
            old->checkmark()->setHidden(true);
    if (auto tapped = os::cast<ZVStylePickerCell>(table.cellForRowAtIndexPath(path))) tapped->checkmark()->setHidden(false);
    selectStyle(vehicle_ ? vehicle_->styleAtIndexPath(path.section, path.row) : nullptr);
}

void ZVStylePickerController::scrollViewDidScroll(os::ScrollView& scroll) {
    // Reacts only to the picker's own table, and only while the panel and its shadow exist. With a
    // shadow 20 high, an offset of 19 keeps it hidden and 20 shows it.
    if (!topShadowView_ || &scroll != table_.lock().get()) return;
    topShadowView_->setHidden(scroll.contentOffset().y < topShadowView_->frame().size.height);
}
