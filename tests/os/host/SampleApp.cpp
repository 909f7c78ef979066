/*
 * Builds the small application that the host tests launch by class name. The delegate puts a table
 * of cars inside a navigation controller; the table's header takes a name and greets it, and its
 * rows lead to a detail screen. A row tap passes through an alert, so the chosen row is remembered
 * when the alert opens and read again when it is dismissed. Scripts find the views by their labels
 * and texts and pick rows by index or name, so changing a string, a frame or the order of the cars
 * can break tests.
 */
#include "SampleApp.h"

#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewController.h"
#include "os/ui/TextField.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/Window.h"

namespace hosttest {
namespace {

using os::Color;
using os::IndexPath;
using os::make;
using os::Rect;
using os::Ref;

// The car's name is the title while the label adds " details", so a script expecting "Wagon
// details" matches this screen and not the row or the title.
class Detail : public os::ViewController {
public:
    explicit Detail(std::string car) : car_(std::move(car)) {}
    void viewDidLoad() override {
        setTitle(car_);
        view()->setBackgroundColor(Color::white());
        auto label = make<os::Label>(Rect(20, 20, 280, 60));
        label->setFont(os::Font::boldSystemFont(40));
        label->setTextColor(Color::red());
        label->setText(car_ + " details");
        view()->addSubview(label);
    }

private:
    std::string car_;
};

// Refuses a change as a whole if it holds any digit. Keys arrive one by one, so typing "An1n"
// loses only the "1" and leaves "Ann". A deletion brings an empty string, which holds no digit and
// passes.
class NoDigits : public os::TextFieldDelegate {
public:
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange, const std::string& s) override {
        return s.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(os::TextField& field) override {
        // Ends editing, so keys typed after Return find no focused field.
        field.resignFirstResponder();
        return true;
    }
};

// Serves both as the table's controller and as the delegate of the alert it opens.
class Cars : public os::TableViewController, public os::AlertViewDelegate {
public:
    // Scripts count on this order: row 2 is Wagon and Estate comes last, far enough down to need
    // scrolling.
    std::vector<std::string> cars{"Coupe", "Sedan", "Wagon", "Roadster", "Van", "Pickup", "Hatchback",
                                  "Convertible", "Minivan", "Crossover", "Limousine", "Microcar", "Estate"};
    // Kept as a member so that the filter lives as long as the screen, whatever the field itself
    // holds on to.
    std::shared_ptr<NoDigits> filter = std::make_shared<NoDigits>();
    // The row whose alert was opened last; empty until the first tap.
    std::optional<IndexPath> pending;

    void viewDidLoad() override {
        setTitle("Cars");
        // Two rows of 44 points: the field and Greet above, the result and Help below.
        auto header = make<os::View>(Rect(0, 0, 320, 88));
        header->setBackgroundColor(Color::white());
        auto field = make<os::TextField>(Rect(10, 0, 200, 44));
        field->setPlaceholder("Name");
        field->setAccessibilityLabel("Name");
        field->setDelegate(filter);
        auto button = os::Button::buttonWithType(os::ButtonType::Custom);
        button->setFrame(Rect(220, 0, 100, 44));
        button->setBackgroundColor(Color::fromHex(0x0000ff));
        button->setTitleForState("Greet", os::ControlStateNormal);
        button->setTitleColorForState(Color::white(), os::ControlStateNormal);
        auto result = make<os::Label>(Rect(10, 44, 230, 44));
        // Help opens the application's page outside it.
        auto help = os::Button::buttonWithType(os::ButtonType::Custom);
        help->setFrame(Rect(250, 44, 70, 44));
        help->setTitleForState("Help", os::ControlStateNormal);
        help->setTitleColorForState(Color::fromHex(0x0000ff), os::ControlStateNormal);
        help->addTarget(this, [](const Ref<os::Control>&, const os::Event*) {
            os::Application::sharedApplication()->openURL(kHelpPageURL);
        }, os::ControlEventTouchUpInside);
        header->addSubview(help);
        result->setAccessibilityLabel("Result");
        // Weak, so the button's action does not keep its sibling views alive; if either is gone, a
        // tap does nothing.
        std::weak_ptr<os::TextField> weakField = field;
        std::weak_ptr<os::Label> weakResult = result;
        button->addTarget(this, [weakField, weakResult](const Ref<os::Control>&, const os::Event*) {
            auto f = weakField.lock();
            auto r = weakResult.lock();
            if (f && r) r->setText("Hello, " + f->text());
        }, os::ControlEventTouchUpInside);
        header->addSubview(field);
        header->addSubview(button);
        header->addSubview(result);
        tableView()->setTableHeaderView(header);
    }
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return static_cast<long>(cars.size()); }
    Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Car");
        if (!cell) cell = make<os::TableViewCell>(os::TableViewCellStyle::Default, "Car");
        // Set on every call, because a reused cell still carries the text of its former row. The
        // index is in range since the row count is the size of the same list.
        cell->textLabel()->setText(cars[p.row]);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        t.deselectRowAtIndexPath(p, false);
        // Stored before the alert shows, since the dismissal handler has nothing else to tell it
        // which car was meant.
        pending = p;
        auto me = std::static_pointer_cast<Cars>(shared_from_this());
        // This pointer shares ownership with the controller while pointing at its alert delegate
        // base. Making a new owner from plain `this` would give the object a second count and
        // destroy it twice.
        auto alert = make<os::AlertView>(cars[p.row], "Open this car?",
                                         std::shared_ptr<os::AlertViewDelegate>(me, static_cast<os::AlertViewDelegate*>(this)),
                                         "Cancel", std::vector<std::string>{"Open"});
        alert->show();
    }
    void alertViewDidDismissWithButtonIndex(os::AlertView& a, long index) override {
        // Open is the only other button, so any index but Cancel's means Open.
        if (index == a.cancelButtonIndex() || !pending) return;
        // The push is animated, so scripts advance the clock before they expect the detail screen.
        navigationController()->pushViewControllerAnimated(make<Detail>(cars[pending->row]), true);
    }
};

class SampleDelegate : public os::ApplicationDelegate {
public:
    Ref<os::Window> window() const override { return window_; }
    void setWindow(const Ref<os::Window>& w) override { window_ = w; }
    bool applicationDidFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) override {
        window_ = make<os::Window>(os::Device::currentDevice()->screenBounds());
        window_->setBackgroundColor(Color::white());
        window_->setRootViewController(os::NavigationController::withRootViewController(make<Cars>()));
        window_->makeKeyAndVisible();
        return true;
    }

private:
    Ref<os::Window> window_;
};

}  // namespace

void registerSampleApp() {
    // Every fixture calls this before each test, so calls after the first must do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    os::Application::registerDelegateClass(kSampleDelegateClass, [] { return make<SampleDelegate>(); });
}

}  // namespace hosttest
