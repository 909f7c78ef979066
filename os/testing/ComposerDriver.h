#pragma once
// Drives the device's modal services for tests: the composers' capability switches and the
// address book, finding the presented composer, picker, share sheet or movie screen, and finishing
// it with a chosen result as the user would.

#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/ui/ActivityViewController.h"
#include "os/ui/ContactPickerViewController.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/MoviePlayerViewController.h"
#include "os/ui/ViewController.h"

namespace os::testing {

class UIDriver;

class ComposerDriver {
public:
    explicit ComposerDriver(UIDriver& ui) : ui_(ui) {}

    static void setCanSendMail(bool on) { MailComposeViewController::setCanSendMail(on); }
    static void setCanSendText(bool on) { MessageComposeViewController::setCanSendText(on); }
    static void setAddressBook(std::vector<Contact> people) { ContactPickerViewController::setAddressBook(std::move(people)); }

    // The topmost presented controller of that class, nullptr when none is presented.
    template <class T> Ref<T> presented() const {
        Ref<T> found;
        for (auto& c : presentationChain())
            if (auto t = std::dynamic_pointer_cast<T>(c)) found = t;
        return found;
    }
    Ref<MailComposeViewController> mailComposer() const { return presented<MailComposeViewController>(); }
    Ref<MessageComposeViewController> messageComposer() const { return presented<MessageComposeViewController>(); }
    Ref<ContactPickerViewController> contactPicker() const { return presented<ContactPickerViewController>(); }
    Ref<MoviePlayerViewController> moviePlayerScreen() const { return presented<MoviePlayerViewController>(); }
    Ref<ActivityViewController> shareSheet() const { return presented<ActivityViewController>(); }
    // The items of the presented share sheet; empty when none is presented.
    std::vector<std::string> shareItems() const;
    // The ways the presented share sheet offers, by title, Cancel last; empty when none.
    std::vector<std::string> shareActivityTitles() const;

    // Each finishes the presented screen (false when there is none, or it already finished) and
    // lets the presenter's dismissal run to its end.
    bool finishMail(MailComposeResult result, std::optional<Error> error = std::nullopt);
    bool finishMessage(MessageComposeResult result);
    bool pickContact(std::size_t index);
    bool cancelContactPicker();
    // Taps the share sheet's row of that title ("Message", "Mail", "Copy" or "Cancel") and lets
    // the dismissal run; false when no sheet is up, it already finished, or no row has the title.
    bool chooseShareActivity(const std::string& title);
    bool cancelShareSheet() { return chooseShareActivity("Cancel"); }

private:
    std::vector<Ref<ViewController>> presentationChain() const;

    UIDriver& ui_;
};

}  // namespace os::testing
