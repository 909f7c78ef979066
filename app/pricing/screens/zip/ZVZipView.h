#pragma once
// The ZIP block of the pricing, incentives and inventory screens: where prices are computed for
// and an inline field for another ZIP code. Built from the nib "ZVZipView".

#include <string>

#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/TextField.h"
#include "os/ui/View.h"

class ZVZipView : public os::View {
public:
    static constexpr const char* kNibName = "ZVZipView";
    explicit ZVZipView(const os::Rect& frame = os::Rect(0, 0, 320, 44));
    // Registers the nib (once).
    static void registerNib();
    static os::Ref<ZVZipView> zipView();

    const os::Ref<os::Label>& prefixLabel() const { return prefixLabel_; }
    const os::Ref<os::Label>& zipLabel() const { return zipLabel_; }
    const os::Ref<os::TextField>& zipTextField() const { return zipTextField_; }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const os::Ref<os::Label>& loadingLabel() const { return loadingLabel_; }

    void awakeFromNib() override;
    // The ZIP code in force in the field; the region's "city, state" (else the ZIP code) in the label.
    void updateLocation();
    bool isActive() const;
    void resignKeyboard();
    std::string zipCode() const;
    void startActivityIndicator();
    void stopActivityIndicator();
    void setKeyboardToolbar(const os::Ref<os::View>& toolbar);

    std::string className() const override { return "ZVZipView"; }

private:
    void buildSubviews();

    os::Ref<os::Label> prefixLabel_;
    os::Ref<os::Label> zipLabel_;
    os::Ref<os::TextField> zipTextField_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<os::Label> loadingLabel_;
};
