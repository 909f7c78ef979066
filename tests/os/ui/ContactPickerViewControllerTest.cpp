// The contacts picker: the address book's people as rows, one pick or a cancel reported once,
// and the first of several labelled e-mails and phones taken.
#include "ControllerTestSupport.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/ContactPickerViewController.h"

namespace {

// Acts as both presenter and delegate of the picker. Each callback records its result and then
// dismisses, so a test can check the report and that nothing is left presented afterwards.
class Form : public os::ViewController, public os::ContactPickerViewControllerDelegate {
public:
    void prefill() {
        auto p = os::make<os::ContactPickerViewController>();
        p->setPickerDelegate(self<Form>());
        presentViewController(p, true);
    }
    void contactPickerDidSelectPerson(os::ContactPickerViewController&, const os::Contact& person) override {
        picked.push_back(person);
        dismissViewControllerAnimated(true);
    }
    void contactPickerDidCancel(os::ContactPickerViewController&) override {
        ++cancels;
        dismissViewControllerAnimated(true);
    }
    std::vector<os::Contact> picked;
    int cancels = 0;
};

class ContactPickerTest : public uitest::UIFixture {
protected:
    // The address book is filled before the picker is presented, and the transition is finished,
    // so each test starts with the picker up. Ann's first e-mail is the work one; the second
    // person has no names, no phones and an empty first e-mail.
    void SetUp() override {
        UIFixture::SetUp();
        os::Contact ann;
        ann.firstName = "Ann";
        ann.lastName = "Lee";
        ann.emails = {{"work", "ann@work.example"}, {"home", "ann@home.example"}};
        ann.phones = {{"mobile", "(555) 010-2000"}};
        os::Contact nameless;
        nameless.emails = {{"home", ""}, {"other", "x@example.com"}};
        composers.setAddressBook({ann, nameless});
        form = os::make<Form>();
        window->setRootViewController(form);
        form->prefill();
        ui.finishTransitions();
    }
    os::testing::UIDriver ui{nullptr};
    // Built from `ui`, so it must stay declared after it: members are initialised in declaration
    // order.
    os::testing::ComposerDriver composers{ui};
    os::Ref<Form> form;
};

TEST_F(ContactPickerTest, TappingAPersonReportsItAndTakesTheFirstValues) {
    ASSERT_TRUE(composers.contactPicker());
    ASSERT_TRUE(ui.tapLabel("Ann Lee"));
    ui.finishTransitions();
    ASSERT_EQ(form->picked.size(), 1u);
    EXPECT_EQ(form->picked[0].firstEmail(), "ann@work.example");
    EXPECT_EQ(form->picked[0].firstPhone(), "(555) 010-2000");
    EXPECT_EQ(form->presentedViewController(), nullptr);
}

TEST_F(ContactPickerTest, PersonWithoutNamesOrValues) {
    ASSERT_TRUE(ui.findByText("No Name"));
    // Index 1 is the second person of the address book, the one without names.
    ASSERT_TRUE(composers.pickContact(1));
    const auto& p = form->picked.at(0);
    EXPECT_FALSE(p.firstName);
    EXPECT_FALSE(p.firstPhone());
    EXPECT_EQ(p.firstEmail(), "x@example.com");  // an empty value is skipped
}

TEST_F(ContactPickerTest, CancelAndOutOfRangeReportNothingElse) {
    // With two people, 7 is out of range: the pick fails and leaves the picker open, which the tap
    // on Cancel below relies on.
    EXPECT_FALSE(composers.pickContact(7));
    ASSERT_TRUE(ui.tapLabel("Cancel"));
    ui.finishTransitions();
    EXPECT_EQ(form->cancels, 1);
    EXPECT_TRUE(form->picked.empty());
    EXPECT_EQ(form->presentedViewController(), nullptr);
    // The picker is already gone, so a second cancel finds nothing and returns false.
    EXPECT_FALSE(composers.cancelContactPicker());
}

}  // namespace
