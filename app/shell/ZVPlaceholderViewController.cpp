/*
 * Builds a white screen with one centred label when the view loads, using the title given at
 * construction.
 */
#include "app/shell/ZVPlaceholderViewController.h"

#include "os/ui/Label.h"
#include "os/ui/View.h"

ZVPlaceholderViewController::ZVPlaceholderViewController(std::string sceneIdentifier, std::string title)
    : sceneIdentifier_(std::move(sceneIdentifier)) {
    setTitle(std::move(title));
}

void ZVPlaceholderViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(os::Color::withWhite(1));
    auto bounds = root->bounds();
    // The frame is worked out once from the bounds at load: 320 by 568 gives a label at y 262, 280
    // wide.
    titleLabel_ = os::make<os::Label>(os::Rect{{20, bounds.size.height / 2 - 22}, {bounds.size.width - 40, 44}});
    titleLabel_->setText(title());
    titleLabel_->setTextColor(os::Color::withWhite(0.2));
    titleLabel_->setTextAlignment(os::TextAlignment::Center);
    root->addSubview(titleLabel_);
}
