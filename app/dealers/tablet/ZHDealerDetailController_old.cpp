#include "app/dealers/tablet/ZHDealerDetailController_old.h"

#include "app/dealers/ZVDealerText.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"

void ZHDealerDetailController_old::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(
        storyboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHDealerDetailController_old>(); },
         .view = [](os::ViewController& c) { static_cast<ZHDealerDetailController_old&>(c).buildView(); },
         .segues = {},
         .objects = {}});
}

void ZHDealerDetailController_old::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 728, 490));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width;
    os::Weak<ZHDealerDetailController_old> weak = self<ZHDealerDetailController_old>();
    auto close = os::make<os::Button>(os::Rect(W - 90, 10, 80, 30));
    close->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    close->setTitleForState(std::string("Done"), os::ControlStateNormal);
    close->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    close->titleLabel()->setFont(os::Font::boldSystemFont(16));
    close->setAccessibilityLabel("Done");
    close->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->close();
        },
        os::ControlEventTouchUpInside);
    auto label = [&](const os::Rect& r, const os::Font& f, std::uint32_t color) {
        auto l = os::make<os::Label>(r);
        l->setFont(f);
        l->setTextColor(os::Color::fromHex(color));
        l->setLineBreakMode(os::LineBreakMode::TruncateTail);
        l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        root->addSubview(l);
        return l;
    };
    nameLabel_ = label(os::Rect(20, 12, W - 120, 28), os::Font::boldSystemFont(20), 0x222222);
    addressLabel_ = label(os::Rect(20, 46, W - 40, 20), os::Font::systemFont(14), 0x555555);
    phoneLabel_ = label(os::Rect(20, 70, W - 40, 20), os::Font::systemFont(14), 0x2A6EBB);
    ratingLabel_ = label(os::Rect(20, 94, W - 40, 20), os::Font::systemFont(14), 0x777777);
    segments_ = os::make<os::SegmentedControl>(std::vector<std::string>{"Dealer Info", "Inventory", "Reviews"});
    segments_->setFrame(os::Rect(20, 126, 360, 30));
    segments_->setSelectedSegmentIndex(0);
    root->addSubview(segments_);
    root->addSubview(close);
    setView(root);
}

void ZHDealerDetailController_old::setFromSavedInventory(bool v) {
    fromSavedInventory_ = v;
    if (!segments_ || !v) return;
    // Opened from a listing: the second segment is the dealer's listings and the third goes.
    if (segments_->numberOfSegments() > 2) segments_->removeSegmentAtIndex(2, false);
    segments_->setTitleForSegmentAtIndex("Listings", 1);
}

void ZHDealerDetailController_old::fill() {
    if (!nameLabel_) return;
    const auto& d = dealer_;
    nameLabel_->setText(d && d->name() ? *d->name() : "Dealer");
    std::string address = d ? d->street().value_or("") : "";
    if (d && d->cityStateZipcode()) address += (address.empty() ? "" : ", ") + *d->cityStateZipcode();
    addressLabel_->setText(address);
    phoneLabel_->setText(d ? d->phoneNumber().value_or("") : "");
    ratingLabel_->setText(d ? zvdealers::starLine(d->salesRating()) + " " + zvdealers::bracketedCount(d->salesReviewsCount())
                            : std::string());
}

void ZHDealerDetailController_old::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    fill();
    if (fromSavedInventory_) setFromSavedInventory(true);
    if (auto parent = parentController(); parent && dealer_) parent->showDealerOnMapCallout(dealer_, true);
}

void ZHDealerDetailController_old::viewWillAppear(bool animated) {
    ZHStylePageController::viewWillAppear(animated);
    fill();
}

void ZHDealerDetailController_old::close() {
    dismissViewControllerAnimated(true, nullptr);
}
