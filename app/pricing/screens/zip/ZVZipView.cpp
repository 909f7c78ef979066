/*
 * Shows the ZIP code and place that apply, with a field for typing another ZIP code. zipView
 * registers the nib and instantiates it, and the factory builds the subviews in code before
 * awakeFromNib styles the field. The view switches between an idle and a loading look:
 * startActivityIndicator enters the second, while updateLocation returns to the first and refills
 * the texts from the shared location service.
 */
#include "app/pricing/screens/zip/ZVZipView.h"

#include <mutex>

#include "app/vehicles/location/ZVLocationService.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"

namespace {
const os::Color kGrayCC = os::Color::fromHex(0xCCCCCC);
}  // namespace

ZVZipView::ZVZipView(const os::Rect& frame) : os::View(frame) {}

void ZVZipView::registerNib() {
    static std::once_flag once;
    std::call_once(once, [] {
        os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) {
            auto view = os::make<ZVZipView>(os::Rect(0, 0, 320, 44));
            // The constructor creates no subviews, so a view made without this factory lacks the
            // labels and field that most methods use directly.
            view->buildSubviews();
            return std::vector<os::Ref<os::Object>>{view};
        });
    });
}

// Registers first so that the lookup can find the nib; returns null if there is none.
os::Ref<ZVZipView> ZVZipView::zipView() {
    registerNib();
    auto nib = os::Nib::nibWithName(kNibName);
    return nib ? nib->instantiateFirst<ZVZipView>() : nullptr;
}

void ZVZipView::buildSubviews() {
    setBackgroundColor(os::Color::withWhite(0.96));
    prefixLabel_ = os::make<os::Label>(os::Rect(10, 12, 92, 20));
    prefixLabel_->setText("Pricing for:");
    prefixLabel_->setFont(os::Font::systemFont(13));
    prefixLabel_->setTextColor(os::Color::withWhite(0.35));
    // Has the same frame as the prefix label. The two take turns, so one must be hidden whenever
    // the other shows.
    loadingLabel_ = os::make<os::Label>(os::Rect(10, 12, 92, 20));
    loadingLabel_->setText("Updating...");
    loadingLabel_->setFont(os::Font::systemFont(13));
    loadingLabel_->setTextColor(os::Color::withWhite(0.35));
    loadingLabel_->setHidden(true);
    zipLabel_ = os::make<os::Label>(os::Rect(100, 12, 130, 20));
    zipLabel_->setFont(os::Font::boldSystemFont(13));
    zipLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    zipTextField_ = os::make<os::TextField>(os::Rect(240, 7, 70, 30));
    zipTextField_->setFont(os::Font::systemFont(15));
    zipTextField_->setTextAlignment(os::TextAlignment::Center);
    zipTextField_->setAccessibilityLabel("ZIP Code");
    // Lies over the start of the ZIP label, which is why startActivityIndicator empties that
    // label.
    activityIndicator_ = os::make<os::ActivityIndicatorView>(os::Rect(106, 12, 20, 20));
    activityIndicator_->setHidesWhenStopped(true);
    for (const auto& v : std::vector<os::Ref<os::View>>{prefixLabel_, loadingLabel_, zipLabel_, zipTextField_, activityIndicator_})
        addSubview(v);
}

void ZVZipView::awakeFromNib() {
    os::View::awakeFromNib();
    if (!zipTextField_) return;
    zipTextField_->layer()->setCornerRadius(5);
    zipTextField_->layer()->setBorderWidth(1);
    zipTextField_->layer()->setBorderColor(kGrayCC);
}

// Overwrites whatever was typed with the ZIP code in force, so callers also use it to discard an
// entry.
void ZVZipView::updateLocation() {
    stopActivityIndicator();
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    auto zip = location->zipCode();
    zipTextField_->setText(zip.value_or(""));
    auto region = location->region();
    // Both parts must be present and not empty. With ZIP code 78701, city Austin and state TX the
    // label names the place; without the state code it shows 78701, like the field. With no ZIP
    // code either, both are empty.
    bool named = region && region->city() && !region->city()->empty() && region->stateCode() && !region->stateCode()->empty();
    zipLabel_->setText(named ? region->cityStateCode() : zip.value_or(""));
}

bool ZVZipView::isActive() const { return zipTextField_ && zipTextField_->isFirstResponder(); }
void ZVZipView::resignKeyboard() { endEditing(true); }
std::string ZVZipView::zipCode() const { return zipTextField_ ? zipTextField_->text() : std::string(); }

// Clears the place text, which stopActivityIndicator does not restore; updateLocation has to
// follow to fill it again.
void ZVZipView::startActivityIndicator() {
    loadingLabel_->setHidden(false);
    prefixLabel_->setHidden(true);
    zipLabel_->setText("");
    activityIndicator_->startAnimating();
}

void ZVZipView::stopActivityIndicator() {
    loadingLabel_->setHidden(true);
    prefixLabel_->setHidden(false);
    activityIndicator_->stopAnimating();
}

void ZVZipView::setKeyboardToolbar(const os::Ref<os::View>& toolbar) { zipTextField_->setInputAccessoryView(toolbar); }
