#pragma once
// Runs a ZIP block's edit through the ZIP controller and tells the host.

#include <memory>

#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewDelegate.h"
#include "os/ui/TextFieldDelegate.h"

class ZVZipViewController : public os::Object, public os::TextFieldDelegate {
public:
    static constexpr const char* kWarningShownKey = "didShowTurningOffNearMeWarning";

    explicit ZVZipViewController(os::Ref<ZVZipView> zipView = nullptr);

    bool zipFieldEnabled() const { return zipFieldEnabled_; }
    void setZipFieldEnabled(bool v) { zipFieldEnabled_ = v; }
    const os::Ref<ZVZipView>& zipView() const { return zipView_; }
    void setZipView(os::Ref<ZVZipView> v) { zipView_ = std::move(v); }
    std::shared_ptr<ZVZipViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVZipViewDelegate>& d) { delegate_ = d; }

    // Shows the ZIP code in force and lets editing start; the controller becomes the field's delegate.
    void viewDidLoad();
    void didUpdateZipCode();
    void didCancelZipCode();
    void showZipUpdatedAlert();
    bool didResolveCityAndState(bool resolved);
    void failedToResolveZip();

    // "0", a deletion, or text whose integer value is above 0, starting before position 5.
    static bool acceptsEdit(os::TextRange range, const std::string& replacement);
    bool textFieldShouldBeginEditing(os::TextField&) override { return zipFieldEnabled_; }
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range, const std::string& replacement) override {
        return acceptsEdit(range, replacement);
    }

    std::string className() const override { return "ZVZipViewController"; }

private:
    // What the last refused ZIP code did wrong, for the alert's words.
    enum class Failure { Malformed, NotFound, NotChecked };
    Failure failure_ = Failure::Malformed;
    bool zipFieldEnabled_ = false;
    os::Ref<ZVZipView> zipView_;
    std::weak_ptr<ZVZipViewDelegate> delegate_;
};
