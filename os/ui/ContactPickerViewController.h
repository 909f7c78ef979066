#pragma once
// The contacts picker: a modal list of the address book's people. Picking one, or cancelling,
// is reported once to the delegate; the presenter dismisses the picker. It asks for no
// permission. The people come from the device's address book, which tests fill.

#include <optional>
#include <string>
#include <vector>

#include "os/ui/ViewController.h"

namespace os {

class ContactPickerViewController;

struct LabeledValue {
    std::string label;  // e.g. "home", "work", "mobile"
    std::string value;
};

struct Contact {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::vector<LabeledValue> emails;
    std::vector<LabeledValue> phones;

    // Of several labelled values, the first one is taken.
    std::optional<std::string> firstEmail() const;
    std::optional<std::string> firstPhone() const;
    // "First Last", either part alone, or "No Name".
    std::string displayName() const;
};

class ContactPickerViewControllerDelegate {
public:
    virtual ~ContactPickerViewControllerDelegate() = default;
    virtual void contactPickerDidSelectPerson(ContactPickerViewController& picker, const Contact& person) = 0;
    virtual void contactPickerDidCancel(ContactPickerViewController& picker) = 0;
};

class ContactPickerViewController : public ViewController {
public:
    ContactPickerViewController();

    // The device's address book, in display order; empty unless a test fills it.
    static std::vector<Contact> addressBook();
    static void setAddressBook(std::vector<Contact> people);

    Weak<ContactPickerViewControllerDelegate> pickerDelegate() const { return delegate_; }
    void setPickerDelegate(const Ref<ContactPickerViewControllerDelegate>& d) { delegate_ = d; }

    // The people shown, read from the address book when the picker was made.
    const std::vector<Contact>& people() const { return people_; }

    // Reported once; later calls are ignored. pickPersonAtIndex is false for an index outside
    // the list (and reports nothing).
    void pickPerson(const Contact& person);
    bool pickPersonAtIndex(std::size_t index);
    void cancel();
    bool isFinished() const { return finished_; }

    void loadView() override;

private:
    Weak<ContactPickerViewControllerDelegate> delegate_;
    std::vector<Contact> people_;
    bool finished_ = false;
};

}  // namespace os
