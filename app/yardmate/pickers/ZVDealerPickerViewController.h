#pragma once
// What the two Yard Mate dealer pickers share: the nearby dealers, the list of them under a blue
// bar with a title and one button, the status bar hidden while the picker is up, the empty list
// footer, and the portrait-only layout.
#include <functional>
#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZVDealer;

class ZVDealerPickerViewController : public os::ViewController,
                                     public os::TableViewDataSource,
                                     public os::TableViewDelegate {
public:
    std::vector<os::Ref<ZVDealer>> nearestDealers;
    os::Ref<os::TableView> tableView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // A one-line label that truncates at the tail (the pickers' rows use it too).
    static os::Ref<os::Label> pickerLabel(const os::Rect& frame, const os::Font& font, os::Color color);

protected:
    // The white root, 320 x 568.
    os::Ref<os::View> makePickerRoot();
    // The blue bar, 64 high across `width`, with `title` at the left and a white `buttonTitle`
    // button at the right that calls `action`; the button is handed back in `button`.
    os::Ref<os::View> pickerHeader(double width, const std::string& title, const std::string& buttonTitle,
                                   std::function<void()> action, os::Ref<os::Button>& button);
    // Makes `tableView` in `frame`, its rows made by `prototype`, with the picker as its data
    // source and delegate.
    void makeDealerTable(const os::Rect& frame, const std::string& reuseIdentifier,
                         std::function<os::Ref<os::TableViewCell>()> prototype);
};
