/*
 * Compares the stored rating state with the running version and, when a prompt is due, shows the
 * alert from a timer two seconds later. Until that timer fires, alert_ and delegate_ stay empty.
 */
#include "app/core/ZCRatingsReminder.h"

#include "app/core/ZCRatingRepository.h"
#include "os/storage/Bundle.h"

namespace {

std::string infoText(const char* key) {
    auto v = os::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    // A missing key gives an empty text, so version() still returns at least ".".
    return v ? v->stringValue() : std::string();
}

}  // namespace

std::string ZCRatingsReminder::version() const {
    return infoText("CFBundleShortVersionString") + "." + infoText("CFBundleVersion");
}

void ZCRatingsReminder::promptForRatingIfNeeded() {
    std::string current = version();
    auto rating = ZCRatingRepository::ratingsForVersion(current);
    if (rating->shouldRate(current)) {
        // The timer keeps the reminder until it fires.
        auto self = this->self<ZCRatingsReminder>();
        os::Timer::scheduledTimer(
            2.0, false, [self](os::Timer& timer) { self->showRatingsHandler(timer); },
            os::Value(os::Dictionary{{"ratings", os::Value(rating)}}));
    }
    // Comes after shouldRate so that changes made by that check are stored too, whether or not an
    // alert was scheduled.
    ZCRatingRepository::save(rating);
}

void ZCRatingsReminder::showRatingsHandler(os::Timer&) {
    // The delegate comes first because the alert takes it on construction.
    delegate_ = os::make<ZCRatingAlertDelegate>(version());
    alert_ = os::make<os::AlertView>(std::string("Like This App?"), std::string("Please rate it in the App Store!"),
                                     std::static_pointer_cast<os::AlertViewDelegate>(delegate_),
                                     std::string("No Thanks"),
                                     std::vector<std::string>{"Rate It Now", "Remind Me Later"});
    alert_->show();
}
