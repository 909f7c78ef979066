#pragma once
// "Zemvale Review": the style's editorial review as one HTML document.
#include "app/research/detail/ZHStylePageController.h"

class ZHReviewPage : public ZHStylePageController {
public:
    std::optional<std::string> html() override;
    void reload() override;
    void viewDidAppear(bool animated) override;
    std::string pageNameForTracking() const override;
    void trackScreen() override;
    // The body class for the window's orientation.
    std::string bodyClass() const;
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHReviewPage"; }
};
