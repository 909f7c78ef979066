/*
 * Lays out and fills the fixed-frame top part of a vehicle screen, with a table, a spinner and a
 * strip placed around it. makeScreen builds the root from the controller, calls make for the
 * header and derives the table's frame from the header's height. addSpinner and addAdStrip read
 * the sizes in the returned Screen, so makeScreen has to come first. fill is separate and takes
 * the single views, so it can run again whenever the vehicle changes.
 */
#include "app/overview/ZVOverviewHeader.h"

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/gfx/Font.h"

// The frames are worked out by hand from `width`. The photo spans x 8 to 128, and the labels begin
// at 138 and are width - 146 wide, which leaves 8 points on the right: at 320 they are 174 wide
// and end at 312.
ZVOverviewHeader::Views ZVOverviewHeader::make(double width) {
    Views v;
    v.view = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{width, 96}));
    v.view->setBackgroundColor(os::Color::fromHex(0xF4F4F4));
    v.view->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    v.vehicleImage = os::make<os::ImageView>(os::Rect(os::Point{8, 8}, os::Size{120, 80}));
    v.vehicleImage->setContentMode(os::ContentMode::ScaleAspectFit);
    v.modelNameLabel = os::make<os::Label>(os::Rect(os::Point{138, 22}, os::Size{width - 146, 22}));
    v.modelNameLabel->setFont(os::Font::boldSystemFont(16));
    v.modelNameLabel->setTextColor(os::Color::fromHex(0x333333));
    v.modelNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    v.styleNameLabel = os::make<os::Label>(os::Rect(os::Point{138, 48}, os::Size{width - 146, 20}));
    v.styleNameLabel->setFont(os::Font::systemFont(14));
    v.styleNameLabel->setTextColor(os::Color::fromHex(0x666666));
    v.styleNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    // The casts give the braced list a single element type; three different Ref types could not
    // form one list.
    for (const auto& sub : {std::static_pointer_cast<os::View>(v.vehicleImage), std::static_pointer_cast<os::View>(v.modelNameLabel),
                            std::static_pointer_cast<os::View>(v.styleNameLabel)})
        v.view->addSubview(sub);
    return v;
}

void ZVOverviewHeader::fill(const os::Ref<ZVVehicle>& vehicle, const os::Ref<os::ImageView>& image,
                            const os::Ref<os::Label>& modelName, const os::Ref<os::Label>& styleName,
                            const ZCDownloadDelegate::Key& key) {
    // A missing vehicle, style or trim ends in empty text, so a second fill leaves no name of the
    // previous vehicle behind.
    modelName->setText(vehicle ? vehicle->name() : std::string());
    auto style = vehicle ? vehicle->currentStyle() : nullptr;
    auto trim = style ? style->trim() : nullptr;
    styleName->setText(trim ? trim->name().value_or("") : std::string());
    auto path = vehicle && vehicle->photo() ? vehicle->photo()->mediumPath() : std::nullopt;
    ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(), path, image, key);
}

ZVOverviewHeader::Screen ZVOverviewHeader::makeScreen(os::ViewController& controller) {
    Screen s;
    auto bounds = os::Device::currentDevice()->screenBounds();
    s.width = bounds.size.width;
    s.height = bounds.size.height - 64;
    s.root = controller.makeRootView(os::Rect(os::Point{0, 0}, os::Size{s.width, s.height}));
    s.root->setBackgroundColor(os::Color::white());
    s.header = make(s.width);
    s.root->addSubview(s.header.view);
    // The top is read back from the header's frame, so a new height in make moves the table and
    // the spinner along with it. On a 320 by 568 screen the root is 504 high, the table starts at
    // 96 and gets the remaining 408 points.
    s.top = s.header.view->frame().size.height;
    s.tableView = os::make<os::TableView>(os::Rect(os::Point{0, s.top}, os::Size{s.width, s.height - s.top}));
    s.tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    return s;
}

os::Ref<os::ActivityIndicatorView> ZVOverviewHeader::addSpinner(const Screen& screen) {
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // Setting the centre makes the spinner's own size irrelevant: with a width of 320 and a top of
    // 96 it sits around (160, 136).
    spinner->setCenter(os::Point{screen.width / 2, screen.top + 40});
    screen.root->addSubview(spinner);
    return spinner;
}

os::Ref<os::View> ZVOverviewHeader::addAdStrip(const Screen& screen) {
    auto ad = os::make<os::View>(os::Rect(os::Point{0, screen.height - 50}, os::Size{screen.width, 50}));
    // The flexible top margin keeps the strip at the bottom edge when the root changes height. The
    // table's frame reaches that edge too, so the strip covers its last 50 points and has to be
    // added after it.
    ad->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    ad->setBackgroundColor(os::Color::fromHex(0xF2F2F2));
    screen.root->addSubview(ad);
    return ad;
}

void ZVOverviewHeader::styleSectionHeader(os::View& view) {
    if (auto* header = dynamic_cast<os::TableViewHeaderFooterView*>(&view)) {
        header->textLabel()->setFont(os::Font::boldSystemFont(13));
        header->textLabel()->setTextColor(os::Color::fromHex(0x333333));
        // The new font changes the label's size, so the layout is redone at once instead of
        // waiting for a later pass.
        header->setNeedsLayout();
        header->layoutIfNeeded();
    }
}
