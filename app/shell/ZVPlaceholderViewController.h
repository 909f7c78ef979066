#pragma once
// A plain screen that shows the title of a section whose screens are not built yet.
#include <string>

#include "os/ui/ViewController.h"

namespace os {
class Label;
}

class ZVPlaceholderViewController : public os::ViewController {
public:
    explicit ZVPlaceholderViewController(std::string sceneIdentifier, std::string title);

    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    os::Ref<os::Label> titleLabel() const { return titleLabel_; }

    void viewDidLoad() override;
    std::string className() const override { return "ZVPlaceholderViewController"; }

private:
    std::string sceneIdentifier_;
    os::Ref<os::Label> titleLabel_;
};
