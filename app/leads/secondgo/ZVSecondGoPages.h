/*
 * Gathers in one base page the listing, the scroll view and its bottom inset, the page view report
 * and the outside links, so the three concrete pages add just their own fields and labels. A page
 * supplies its report name through pageName(), which the base leaves pure virtual. The listing and
 * the inset come in through setters, and the confirmation page takes a name as well. Labels,
 * images and scroll views are held weakly because the view tree owns them, so a page's code has to
 * allow for an outlet that is gone.
 */
#pragma once
// The three pages of the SecondGo offer flow: the sign-up form (name, e-mail, phone, the
// listing's price), the offer certificate (photo, vehicle, VIN, both prices, dealer line, four
// links) and the confirmation (greeting, dealer, check mark, three links). Each reports a page
// view at every appearance and is portrait only. Scenes "SecondGoSignUpViewController",
// "SecondGoDetailViewController" and "SecondGoConfirmationViewController" of "iPhone_Flexible".
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZVOutlet.h"
#include "app/leads/forms/ZVContactFields.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class Toolbar;
struct Notification;
}  // namespace os

class ZCImageRepository;
class ZVVehicleInventory;

// What every page takes from the flow.
class ZVSecondGoPage : public os::ViewController {
public:
    ZVSecondGoPage();
    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventory> v);
    double scrollViewBottomInset() const { return scrollViewBottomInset_; }
    // Stores the number without touching the scroll view, so a change made after the page is laid
    // out shows nothing by this call alone.
    void setScrollViewBottomInset(double v) { scrollViewBottomInset_ = v; }
    ZV_OUTLET(os::ScrollView, scrollView, ScrollView)

    virtual const char* pageName() const = 0;
    void viewDidAppear(bool animated) override;
    void trackScreen();
    // Works together with shouldAutorotate() below: the mask names portrait as the one orientation
    // allowed, and the false answer keeps the page from following the device.
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The links every page offers, opened outside the application.
    void showVehicleAndPriceDisclosures();
    void showExclusiveOfferTermsAndConditions();
    void showVisitorAgreement();

protected:
    void applyBottomInset();
    // A scroll view filling the root, and a link button in it.
    os::Ref<os::ScrollView> makePageScroll(os::View& root);
    // The action receives the page as an argument, so a link's closure need not capture the page
    // and form an ownership cycle with the button inside it. The argument is typed as the base
    // page: an action that needs a method of one page, such as showProtectionPlanInfo(), has to
    // cast down first.
    os::Ref<os::Button> makeLink(os::View& parent, const std::string& title, std::function<void(ZVSecondGoPage&)> action);

    os::Weak<os::ScrollView> scrollView_;
    // Shared with whoever set it and null until then, so code that reads it has to test it first.
    os::Ref<ZVVehicleInventory> inventory_;
    double scrollViewBottomInset_ = 0;
};

class ZVSecondGoSignUpViewController : public ZVSecondGoPage, public os::TextFieldDelegate {
public:
    static constexpr const char* kSceneIdentifier = "SecondGoSignUpViewController";
    // A reporting key rather than display text: pageName() returns it, so editing it changes the
    // name the page is reported under.
    static constexpr const char* kPageName = "mobile_app_used_model_car_inventory_form_deal_anchor_opt_in_cert_hide";
    // Reuses the wording of the shared contact forms, as do the e-mail and phone messages below;
    // the full-name message is this page's own text.
    static constexpr const char* kMissingEntriesMessage = zvleads::kMissingEntriesMessage;
    static constexpr const char* kFullNameMessage = "Please enter your full name";
    static constexpr const char* kInvalidEmailMessage = zvleads::kInvalidEmailMessage;
    static constexpr const char* kInvalidPhoneMessage = zvleads::kInvalidPhoneMessage;
    static void registerScene();
    ~ZVSecondGoSignUpViewController() override;

    ZV_OUTLET(os::Label, priceLabel, PriceLabel)
    ZV_OUTLET(os::Label, dealAnchorLabel, DealAnchorLabel)
    ZV_OUTLET(os::TextField, nameTextField, NameTextField)
    ZV_OUTLET(os::TextField, emailTextField, EmailTextField)
    ZV_OUTLET(os::TextField, phoneTextField, PhoneTextField)
    const std::vector<os::Ref<os::TextField>>& textFields() const { return textFields_; }
    // Replaces the whole list. The vector owns its fields strongly, unlike the three weak outlets
    // above, so a field left in it outlives its removal from the view.
    void setTextFields(std::vector<os::Ref<os::TextField>> f) { textFields_ = std::move(f); }
    // Returns a strong copy, so the field stays alive for the caller even if the member is
    // replaced meanwhile.
    os::Ref<os::TextField> activeTextField() const { return activeTextField_; }
    const os::Ref<os::Toolbar>& toolBar() const { return toolBar_; }
    const char* pageName() const override { return kPageName; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldProceeed();
    std::optional<std::string> validateForm() const;
    void setupToolbar();
    void registerForKeyboardNotifications();
    void keyboardWasShown(const os::Notification& notification);
    void keyboardWillBeHidden(const os::Notification& notification);
    void doneButtonTapped();

    void textFieldDidBeginEditing(os::TextField& field) override;
    void textFieldDidEndEditing(os::TextField& field) override;
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(os::TextField& field) override;

    std::string className() const override { return "ZVSecondGoSignUpViewController"; }

private:
    void buildView();
    void layoutPage();

    os::Weak<os::Label> priceLabel_, dealAnchorLabel_, heading_;
    os::Weak<os::TextField> nameTextField_, emailTextField_, phoneTextField_;
    std::vector<os::Ref<os::TextField>> textFields_;
    os::Ref<os::TextField> activeTextField_;
    os::Ref<os::Toolbar> toolBar_;
    bool collapseDealAnchor_ = false;
};

class ZVSecondGoDetailViewController : public ZVSecondGoPage {
public:
    static constexpr const char* kSceneIdentifier = "SecondGoDetailViewController";
    static constexpr const char* kPageName = "mobile_app_used_model_car_inventory_form_opt_in_cert_reveal";
    static void registerScene();

    ZV_OUTLET(os::ImageView, vehicleImage, VehicleImage)
    ZV_OUTLET(os::Label, yearMakeModelLabel, YearMakeModelLabel)
    ZV_OUTLET(os::Label, vinLabel, VinLabel)
    ZV_OUTLET(os::Label, priceLabel, PriceLabel)
    ZV_OUTLET(os::Label, dealAnchorLabel, DealAnchorLabel)
    ZV_OUTLET(os::Label, dealAnchorPriceLabel, DealAnchorPriceLabel)
    ZV_OUTLET(os::Label, bottomDetailLabel, BottomDetailLabel)
    os::Ref<ZCImageRepository> imageRepository();
    // Moves the caller's reference in, null included. The getter above is not const, so it cannot
    // be called through a const page.
    void setImageRepository(os::Ref<ZCImageRepository> r) { imageRepository_ = std::move(r); }
    const char* pageName() const override { return kPageName; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void showProtectionPlanInfo();

    std::string className() const override { return "ZVSecondGoDetailViewController"; }

private:
    void buildView();
    void layoutPage();

    os::Weak<os::ImageView> vehicleImage_;
    os::Weak<os::Label> yearMakeModelLabel_, vinLabel_, priceLabel_, dealAnchorLabel_, dealAnchorPriceLabel_,
        bottomDetailLabel_;
    // These two have no public outlet, so they are reachable from this class alone.
    os::Weak<os::View> certificate_, links_;
    os::Ref<ZCImageRepository> imageRepository_;
};

// Unlike the other two pages it declares no layoutPage() or viewDidLayoutSubviews(), so it adds no
// step of its own to a layout pass. Its hook is viewWillAppear(), which runs again at each
// appearance rather than once per load.
class ZVSecondGoConfirmationViewController : public ZVSecondGoPage {
public:
    static constexpr const char* kSceneIdentifier = "SecondGoConfirmationViewController";
    static constexpr const char* kPageName = "mobile_app_used_model_car_inventory_form_opt_in_thank_you_yes";
    static void registerScene();

    ZV_OUTLET(os::Label, smartShoppingLabel, SmartShoppingLabel)
    ZV_OUTLET(os::Label, dealerNameLabel, DealerNameLabel)
    ZV_OUTLET(os::ImageView, dealAnchorCheckMark, DealAnchorCheckMark)
    ZV_OUTLET(os::Label, dealAnchorLabel, DealAnchorLabel)
    const std::optional<std::string>& name() const { return name_; }
    // Stores the name without touching any label. No value and an empty string stay distinct, so
    // code that uses the name has to decide on both.
    void setName(std::optional<std::string> n) { name_ = std::move(n); }
    const char* pageName() const override { return kPageName; }

    void viewWillAppear(bool animated) override;

    std::string className() const override { return "ZVSecondGoConfirmationViewController"; }

private:
    void buildView();

    os::Weak<os::Label> smartShoppingLabel_, dealerNameLabel_, dealAnchorLabel_;
    os::Weak<os::ImageView> dealAnchorCheckMark_;
    std::optional<std::string> name_;
};
