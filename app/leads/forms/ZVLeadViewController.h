/*
 * Declares the screen controller that collects a buyer's contact details and turns them into a
 * lead for one listing. The code that opens the form hands it the listing through setInventory
 * before presenting it. The controller implements the delegate interfaces of both the text fields
 * and the contact picker, so typed and picked values reach the same object. It holds its controls
 * weakly, and the listing, the two services and the keychain wrappers as shared references.
 * Setters can replace the tracking service and the lead repository.
 */
#pragma once
// The phone lead form: first and last name, e-mail address and phone number for a price quote or,
// for a listing with a guaranteed price, its Special Offer. The phone number is formatted as it
// is typed; entries are remembered in four keychain items (rewritten only after an edit) and can
// be copied from a contact. A valid form posts one lead at a time; an accepted lead is recorded
// and moves on to a thank-you screen. Scene "LeadFormNavigationController" of "iPhone_Flexible"
// (this form as its root).
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZVOutlet.h"
#include "app/leads/forms/ZVContactFields.h"
#include "os/ui/ContactPickerViewController.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Button;
class Label;
struct Notification;
class ScrollView;
class TextField;
class Toolbar;
}  // namespace os

// Forward declarations are enough here because the class holds these types only through os::Ref. A
// source file that calls their methods has to include the full headers itself.
class ZCLeadRepository;
class ZCTrackingService;
class ZVKeychainWrapper;
class ZVVehicleInventory;

class ZVLeadViewController : public os::ViewController,
                             public os::TextFieldDelegate,
                             public os::ContactPickerViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    // The contact panel asks the storyboard for this scene with its own copy of the string, not
    // with this constant. Rename both together, or the panel gets no form to present.
    static constexpr const char* kNavigationScene = "LeadFormNavigationController";
    static constexpr const char* kSceneIdentifier = "LeadViewController";
    static constexpr const char* kThankYouSegue = "LeadFormThankYouSegue";
    static constexpr const char* kDealAnchorThankYouSegue = "DealAnchorLeadFormThankYouSegue";
    // These three messages are aliases of the shared form constants, so a change of wording in
    // ZVContactFields.h shows up here without an edit.
    static constexpr const char* kMissingEntriesMessage = zvleads::kMissingEntriesMessage;
    static constexpr const char* kInvalidEmailMessage = zvleads::kInvalidEmailMessage;
    static constexpr const char* kInvalidPhoneMessage = zvleads::kInvalidPhoneMessage;
    static void registerScene();

    ZVLeadViewController();
    ~ZVLeadViewController() override;

    ZV_OUTLET(os::ScrollView, scrollView, ScrollView)
    ZV_OUTLET(os::Label, dealAnchorLabel, DealAnchorLabel)
    ZV_OUTLET(os::Label, headerLabel, HeaderLabel)
    ZV_OUTLET(os::Button, prepopulateButton, PrepopulateButton)
    ZV_OUTLET(os::TextField, firstNameTextField, FirstNameTextField)
    ZV_OUTLET(os::TextField, lastNameTextField, LastNameTextField)
    ZV_OUTLET(os::TextField, emailTextField, EmailTextField)
    ZV_OUTLET(os::TextField, phoneNumberTextField, PhoneNumberTextField)
    ZV_OUTLET(os::Button, submitButton, SubmitButton)
    ZV_OUTLET(os::Label, disclaimerLabel, DisclaimerLabel)
    ZV_OUTLET(os::ActivityIndicatorView, activityIndicator, ActivityIndicator)
    const std::vector<os::Ref<os::TextField>>& textFields() const { return textFields_; }
    // Takes the vector by value and moves it into place, so a caller that passes a temporary
    // copies no references. The previous set of fields is released.
    void setTextFields(std::vector<os::Ref<os::TextField>> fields) { textFields_ = std::move(fields); }

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    // The panel calls this between creating the scene and presenting it, so an implementation
    // can't count on the form being on screen yet.
    void setInventory(os::Ref<ZVVehicleInventory> v);
    os::Ref<os::TextField> activeTextField() const { return activeTextField_; }
    const std::string& bannerCode() const { return bannerCode_; }
    void setBannerCode(std::string v) { bannerCode_ = std::move(v); }
    bool shouldUpdateKeychain() const { return shouldUpdateKeychain_; }
    std::string pageName() const;
    const os::Ref<os::Toolbar>& toolBar() const { return toolBar_; }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    os::Ref<ZCLeadRepository> leadRepository();
    void setLeadRepository(os::Ref<ZCLeadRepository> r) { leadRepository_ = std::move(r); }
    const os::Ref<ZVKeychainWrapper>& firstNameKeychainWrapper() const { return firstNameKeychain_; }
    const os::Ref<ZVKeychainWrapper>& lastNameKeychainWrapper() const { return lastNameKeychain_; }
    const os::Ref<ZVKeychainWrapper>& phoneNumberKeychainWrapper() const { return phoneKeychain_; }
    const os::Ref<ZVKeychainWrapper>& emailAddressKeychainWrapper() const { return emailKeychain_; }
    // True from a valid submit until its reply has been handled.
    bool isPosting() const { return posting_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Portrait is the one orientation in the mask, and shouldAutorotate refuses rotation as well.
    // Change the two together if the form is ever to turn.
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;

    void configureForm();
    void setupToolbar();
    void registerForKeyboardNotifications();
    void keyboardWasShown(const os::Notification& notification);
    void keyboardWillBeHidden(const os::Notification& notification);
    void doneButtonTapped();
    // Being const, the check can't reassign the form's members, such as the posting flag or the
    // keychain flag. The empty optional is a result of its own, distinct from an empty string.
    std::optional<std::string> validateForm() const;
    void close();
    void showVisitorAgreement();
    void trackScreen();
    void trackUserAction(const std::string& action);
    void submit();
    void capturePageView(const os::Notification& notification);

    // Contacts and the keychain.
    void prefillFromContacts();
    void populateLeadFormWithPerson(const os::Contact& person);
    void saveCredentialsToKeychain();

    // os::TextFieldDelegate
    void textFieldDidBeginEditing(os::TextField& field) override;
    void textFieldDidEndEditing(os::TextField& field) override;
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(os::TextField& field) override;
    // os::ContactPickerViewControllerDelegate
    void contactPickerDidSelectPerson(os::ContactPickerViewController& picker, const os::Contact& person) override;
    void contactPickerDidCancel(os::ContactPickerViewController& picker) override;

    std::string className() const override { return "ZVLeadViewController"; }

private:
    void buildView();
    void layoutForm();
    void observePageViews();
    // Writing "class ZVLead" inside the parameter also declares that type in the global namespace,
    // which is why it has no line among the forward declarations above.
    void handleReply(bool accepted, const os::Ref<class ZVLead>& lead);
    void setPosting(bool on);

    // Weak references do not keep a control alive; that is up to its other owners, such as the
    // view it sits in. Code that reads one has to allow for null, before the view is built or
    // after it is gone.
    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::Label> dealAnchorLabel_, headerLabel_, disclaimerLabel_;
    os::Weak<os::Button> prepopulateButton_, submitButton_;
    os::Weak<os::TextField> firstNameTextField_, lastNameTextField_, emailTextField_, phoneNumberTextField_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    // Unlike the outlets above, this list holds strong references, so a field in it lives at least
    // as long as its entry, even if its view is taken away.
    std::vector<os::Ref<os::TextField>> textFields_;
    os::Ref<ZVVehicleInventory> inventory_;
    os::Ref<os::TextField> activeTextField_;
    std::string bannerCode_;
    bool shouldUpdateKeychain_ = false;
    // Starts false, so a new form is free to submit.
    bool posting_ = false;
    os::Ref<os::Toolbar> toolBar_;
    os::Ref<ZCTrackingService> trackingService_;
    os::Ref<ZCLeadRepository> leadRepository_;
    os::Ref<ZVKeychainWrapper> firstNameKeychain_, lastNameKeychain_, phoneKeychain_, emailKeychain_;
};
