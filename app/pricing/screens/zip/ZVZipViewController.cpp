/*
 * Takes a ZIP code typed into the view, has it validated and set, and reports the outcome to the
 * view, the user and the delegate. didUpdateZipCode starts the check and its callback moves to the
 * main queue, where didResolveCityAndState either refreshes the view and tells the delegate or
 * passes on to failedToResolveZip. The reason for a failure travels between these steps in
 * failure_, so it must be set before the failure path is entered.
 */
#include "app/pricing/screens/zip/ZVZipViewController.h"

#include "app/core/ZCZipEntryFilter.h"
#include "app/core/ZCZipMessages.h"
#include "app/vehicles/location/ZVRegionRepository.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/AlertView.h"

ZVZipViewController::ZVZipViewController(os::Ref<ZVZipView> zipView) : zipView_(std::move(zipView)) {}

void ZVZipViewController::viewDidLoad() {
    if (!zipView_) return;
    // Shares this controller's ownership count while pointing at its text field delegate base.
    std::shared_ptr<os::TextFieldDelegate> me(self<ZVZipViewController>(), static_cast<os::TextFieldDelegate*>(this));
    zipView_->zipTextField()->setDelegate(me);
    zipView_->updateLocation();
    zipFieldEnabled_ = true;
}

bool ZVZipViewController::acceptsEdit(os::TextRange range, const std::string& replacement) {
    return ZCZipEntryFilter::accepts(ZCZipEntryFilter::Rule::PositiveDigitsOrZero, range, replacement);
}

// Submits the typed ZIP code. An entry equal to the one in force counts as a cancel, so no check
// runs; the field already shows the right text and needs no refresh.
void ZVZipViewController::didUpdateZipCode() {
    if (!zipView_) return;
    std::string typed = zipView_->zipCode();
    auto controller = ZVZipController::sharedInstance();
    // With no ZIP code in force the optional is empty and differs even from an empty entry, which
    // then goes on to validation.
    if (std::optional<std::string>(typed) == controller->userLocation()->zipCode()) {
        zipView_->resignKeyboard();
        if (auto d = delegate()) d->didCancelZipCode();
        return;
    }
    zipView_->startActivityIndicator();
    controller->locationSettings()->setUseCurrentLocation(false);
    os::Weak<ZVZipViewController> weak = self<ZVZipViewController>();
    // The entry is captured by value, so a failure is judged by what was submitted even if the
    // field changes meanwhile. The weak reference lets the controller go away during the check.
    controller->validateAndSetZipWithCallback(typed, [weak, typed](std::optional<os::Error> error) {
        os::DispatchQueue::main()->async([weak, error, typed] {
            auto s = weak.lock();
            if (!s) return;
            if (error) {
                os::log(os::LogLevel::Warn, "Error validating/setting zip code");
                // The form of the entry is tested before the error's domain. If isFiveDigitZip
                // rejects "9021", the failure is Malformed whatever the domain; for an accepted
                // entry the validation domain means NotFound and other errors mean NotChecked.
                if (!ZVZipController::isFiveDigitZip(typed))
                    s->failure_ = Failure::Malformed;
                else if (error->domain == ZVRegionRepository::kZipValidationDomain)
                    s->failure_ = Failure::NotFound;
                else
                    s->failure_ = Failure::NotChecked;
                s->didResolveCityAndState(false);
            } else {
                s->showZipUpdatedAlert();
                s->didResolveCityAndState(true);
            }
            // Runs before the refresh that didResolveCityAndState has queued, since the main queue
            // finishes this block first.
            s->zipView_->stopActivityIndicator();
        });
    });
}

void ZVZipViewController::didCancelZipCode() {
    if (!zipView_) return;
    // Puts the ZIP code in force back in place of the abandoned entry.
    zipView_->updateLocation();
    zipView_->resignKeyboard();
    if (auto d = delegate()) d->didCancelZipCode();
}

// Appears once per set of user defaults: the stored flag outlasts the app's run and suppresses
// later alerts.
void ZVZipViewController::showZipUpdatedAlert() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kWarningShownKey)) return;
    os::make<os::AlertView>(std::string("ZIP Code Updated"),
                            std::string("Pricing, incentives, inventory and dealership information will now be displayed "
                                        "for this ZIP code. At any time, you may reset the use of your current location by "
                                        "going to Settings and turning Use Current Location \"ON\"."),
                            nullptr, std::string("OK"))
        ->show();
    defaults->setBoolForKey(true, kWarningShownKey);
}

// Returns whether the ZIP code was resolved, not whether the view is up to date; that work is only
// queued at this point. The delegate is told last, so it finds the view already refreshed.
bool ZVZipViewController::didResolveCityAndState(bool resolved) {
    if (!resolved) {
        failedToResolveZip();
        return false;
    }
    os::Weak<ZVZipViewController> weak = self<ZVZipViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s || !s->zipView_) return;
        s->zipView_->updateLocation();
        s->zipView_->resignKeyboard();
        if (auto d = s->delegate()) d->didUpdateZipCode();
    });
    return true;
}

// Restores the ZIP code in force and explains the failure. Unlike the success path it neither
// dismisses the keyboard nor notifies the delegate.
void ZVZipViewController::failedToResolveZip() {
    os::Weak<ZVZipViewController> weak = self<ZVZipViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s || !s->zipView_) return;
        s->zipView_->updateLocation();
        // Worded for what went wrong, as every ZIP code entry says it.
        const char* title = zczip::kMalformedTitle;
        const char* message = zczip::kMalformedMessage;
        if (s->failure_ == Failure::NotFound) {
            title = zczip::kNotFoundTitle;
            message = zczip::kNotFoundMessage;
        } else if (s->failure_ == Failure::NotChecked) {
            title = zczip::kNotCheckedTitle;
            message = zczip::kNotCheckedAdvice;
        }
        // Back to the default once the wording is chosen, so a later failure that sets no reason
        // does not repeat this one.
        s->failure_ = Failure::Malformed;
        os::make<os::AlertView>(std::string(title), std::string(message), nullptr, std::string("OK"))->show();
    });
}
