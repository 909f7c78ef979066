/*
 * Builds the parts a dealer picker is assembled from and runs the appearance steps common to the
 * pickers. A subclass makes the root, then the header and the table, and adds both to the root
 * itself, since the helpers here attach neither. On each appearance the table is reloaded, so
 * nearestDealers may be filled after the views are built but should be set before the picker is
 * shown.
 */
#include "app/yardmate/pickers/ZVDealerPickerViewController.h"

#include "os/gfx/Font.h"
#include "os/ui/Application.h"

os::Ref<os::Label> ZVDealerPickerViewController::pickerLabel(const os::Rect& frame, const os::Font& font, os::Color color) {
    auto label = os::make<os::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return label;
}

os::Ref<os::View> ZVDealerPickerViewController::makePickerRoot() {
    auto root = makeRootView(os::Rect(0, 0, 320, 568));
    root->setBackgroundColor(os::Color::white());
    return root;
}

// At width 320 the title spans 15 to 225 and the button 230 to 310, which leaves a gap of 5
// between them.
os::Ref<os::View> ZVDealerPickerViewController::pickerHeader(double width, const std::string& title,
                                                             const std::string& buttonTitle, std::function<void()> action,
                                                             os::Ref<os::Button>& button) {
    auto header = os::make<os::View>(os::Rect(0, 0, width, 64));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::fromRGB255(0, 170, 253));
    auto titleLabel = pickerLabel(os::Rect(15, 24, width - 110, 30), os::Font::boldSystemFont(17), os::Color::white());
    titleLabel->setText(title);
    header->addSubview(titleLabel);
    button = os::make<os::Button>(os::Rect(width - 90, 24, 80, 30));
    // The flexible left margin keeps the button 10 from the right edge when the header stretches.
    button->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    button->setTitleForState(buttonTitle, os::ControlStateNormal);
    button->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::systemFont(16));
    // The button stores this callback for as long as it lives, so an action that held the picker
    // strongly would form a cycle through the picker's own views; callers pass a weak reference.
    button->addTarget(
        this, [action = std::move(action)](const os::Ref<os::Control>&, const os::Event*) { action(); },
        os::ControlEventTouchUpInside);
    header->addSubview(button);
    return header;
}

void ZVDealerPickerViewController::makeDealerTable(const os::Rect& frame, const std::string& reuseIdentifier,
                                                   std::function<os::Ref<os::TableViewCell>()> prototype) {
    tableView = os::make<os::TableView>(frame);
    tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    tableView->registerPrototypeCell(reuseIdentifier, std::move(prototype));
    auto me = self<ZVDealerPickerViewController>();
    tableView->setDataSource(std::static_pointer_cast<os::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<os::TableViewDelegate>(me));
}

void ZVDealerPickerViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // A zero-size footer stops a plain table from drawing separators for empty rows below the last
    // dealer.
    if (tableView) tableView->setTableFooterView(os::make<os::View>(os::Rect(0, 0, 0, 0)));
}

void ZVDealerPickerViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(true, os::StatusBarAnimation::Slide);
    // An override that calls this first can rely on the reload having been requested before its
    // own work.
    if (tableView) tableView->reloadData();
}

void ZVDealerPickerViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    // Undoes the hiding done in viewWillAppear(); an override that skipped this call would leave
    // the status bar hidden for the next screen.
    os::Application::sharedApplication()->setStatusBarHidden(false, os::StatusBarAnimation::Slide);
}
