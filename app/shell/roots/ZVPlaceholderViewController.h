#pragma once
// A plain screen that shows the title of a section whose screens are not built yet. Shown
// modally, it has a Close button that dismisses it (in the bar when it is the root of a
// presented navigation controller, else at the top left of the screen).
#include <string>

#include "os/ui/ViewController.h"

namespace os {
class Button;
class Label;
}

class ZVPlaceholderViewController : public os::ViewController {
public:
    explicit ZVPlaceholderViewController(std::string sceneIdentifier, std::string title);

    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    os::Ref<os::Label> titleLabel() const { return titleLabel_; }
    // The Close button while the screen is shown modally outside a navigation controller.
    os::Ref<os::Button> closeButton() const { return closeButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "ZVPlaceholderViewController"; }

private:
    std::string sceneIdentifier_;
    os::Ref<os::Label> titleLabel_;
    os::Ref<os::Button> closeButton_;
};
