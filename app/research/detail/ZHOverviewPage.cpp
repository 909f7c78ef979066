/*
 * Builds a page with a header photo above a centred title and registers it as a storyboard scene.
 * The scene holds one closure that makes the controller and one that builds its view, and its
 * identifier doubles as the page's title.
 */
#include "app/research/detail/ZHOverviewPage.h"

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"

void ZHOverviewPage::buildView(const std::string& title) {
    auto root = makeRootView(os::Rect(0, 0, 728, 790));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width;
    auto photo = os::make<os::ImageView>(os::Rect(0, 0, W, 300));
    photo->setContentMode(os::ContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
    photo->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(photo);
    // Handed to the page base; no picture is set here.
    setImageView(photo);
    // Starts 20 points below the 300-point photo and keeps 20 on each side, so it is 688 wide in a
    // 728 root.
    auto label = os::make<os::Label>(os::Rect(20, 320, W - 40, 40));
    label->setText(title);
    label->setFont(os::Font::boldSystemFont(24));
    label->setTextAlignment(os::TextAlignment::Center);
    label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(label);
    setTitle(title);
    setView(root);
}

void ZHOverviewPage::registerScene(const std::string& storyboard, const std::string& identifier) {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHOverviewPage>(); };
    // The cast relies on the closure above having made the controller.
    scene.view = [identifier](os::ViewController& c) { static_cast<ZHOverviewPage&>(c).buildView(identifier); };
    os::Storyboard::registerScene(storyboard, identifier, std::move(scene));
}
