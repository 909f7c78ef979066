/*
 * Shows a copy of a process-wide address book as a scrolling column of buttons and reports one
 * outcome to a delegate. The book is guarded by a mutex and copied into the picker at
 * construction, so the rows and people_ stay in step whatever happens to the book later. A tap on
 * a row goes through pickPersonAtIndex() to pickPerson(), and the Cancel button goes to cancel();
 * both share finished_, so whichever comes first wins.
 */
#include "os/ui/ContactPickerViewController.h"

#include <mutex>

#include "os/base/Singleton.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/View.h"

namespace os {

namespace {

std::mutex gBookMutex;
// Hold gBookMutex while using the returned reference. The vector is allocated once and never
// deleted, so it stays usable during static destruction.
std::vector<Contact>& book() {
    static auto* people = new std::vector<Contact>;
    return *people;
}

// The variable exists for its initializer, which registers the clearing hook during static
// initialization.
const bool gResetRegistered = [] {
    registerSingletonReset("ContactPickerViewController.addressBook", [] {
        std::lock_guard lock(gBookMutex);
        book().clear();
    });
    return true;
}();

// Entries with an empty value are skipped: {"home", ""} followed by {"work", "x"} yields "x". With
// nothing usable the result is nullopt, not an empty string.
std::optional<std::string> firstValue(const std::vector<LabeledValue>& values) {
    for (const auto& v : values)
        if (!v.value.empty()) return v.value;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Contact::firstEmail() const { return firstValue(emails); }
std::optional<std::string> Contact::firstPhone() const { return firstValue(phones); }

std::string Contact::displayName() const {
    // A missing name and an empty one are treated alike from here on.
    std::string first = firstName.value_or(""), last = lastName.value_or("");
    if (first.empty() && last.empty()) return "No Name";
    if (first.empty()) return last;
    if (last.empty()) return first;
    return first + " " + last;
}

std::vector<Contact> ContactPickerViewController::addressBook() {
    std::lock_guard lock(gBookMutex);
    // The copy is made while the lock is held, so callers can read it without locking.
    return book();
}

void ContactPickerViewController::setAddressBook(std::vector<Contact> people) {
    std::lock_guard lock(gBookMutex);
    book() = std::move(people);
}

ContactPickerViewController::ContactPickerViewController() : people_(addressBook()) {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    setTitle("All Contacts");
}

void ContactPickerViewController::pickPerson(const Contact& person) {
    if (finished_) return;
    // Set before the delegate is called, so a pick or cancel made from inside the callback does
    // nothing. The picker counts as finished even if the delegate is gone.
    finished_ = true;
    if (auto d = delegate_.lock()) d->contactPickerDidSelectPerson(*this, person);
}

bool ContactPickerViewController::pickPersonAtIndex(std::size_t index) {
    if (index >= people_.size()) return false;
    const Contact person = people_[index];  // the delegate may drop the picker
    pickPerson(person);
    // True means the index was in range; it is also returned when an earlier outcome made
    // pickPerson() ignore the call.
    return true;
}

void ContactPickerViewController::cancel() {
    if (finished_) return;
    finished_ = true;
    if (auto d = delegate_.lock()) d->contactPickerDidCancel(*this);
}

void ContactPickerViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::white());
    const double w = root->bounds().size.width;
    const double h = root->bounds().size.height;
    // The button closures live in the controller's own view tree, so a strong reference here would
    // form a cycle and keep the picker alive.
    Weak<ContactPickerViewController> weakSelf = self<ContactPickerViewController>();

    // Leaves 80 on each side of the title; max() stops a view narrower than 160 from giving a
    // negative width.
    auto title = make<Label>(Rect(80, 20, std::max(0.0, w - 160), 44));
    title->setText(this->title());
    title->setTextAlignment(TextAlignment::Center);
    root->addSubview(title);
    auto cancelButton = make<Button>(Rect(w - 84, 20, 80, 44));
    cancelButton->setTitleForState("Cancel", ControlStateNormal);
    cancelButton->setTitleColorForState(Color::withRGBA(0, 0.478, 1), ControlStateNormal);
    cancelButton->addTarget(this, [weakSelf](const Ref<Control>&, const Event*) {
        if (auto s = weakSelf.lock()) s->cancel();
    }, ControlEventTouchUpInside);
    root->addSubview(cancelButton);

    constexpr double kRow = 44;
    auto list = make<ScrollView>(Rect(0, 64, w, std::max(0.0, h - 64)));
    // Every row is built up front, so the height is exact: 100 people make 4400.
    list->setContentSize(Size{w, kRow * static_cast<double>(people_.size())});
    for (std::size_t i = 0; i < people_.size(); ++i) {
        auto row = make<Button>(Rect(0, kRow * static_cast<double>(i), w, kRow));
        row->setTitleForState(people_[i].displayName(), ControlStateNormal);
        row->setTitleColorForState(Color::black(), ControlStateNormal);
        row->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
        row->setContentEdgeInsets(EdgeInsets{0, 16, 0, 16});
        // Capturing the index is enough because people_ is not changed after construction.
        row->addTarget(this, [weakSelf, i](const Ref<Control>&, const Event*) {
            if (auto s = weakSelf.lock()) s->pickPersonAtIndex(i);
        }, ControlEventTouchUpInside);
        list->addSubview(row);
    }
    root->addSubview(list);
}

}  // namespace os
