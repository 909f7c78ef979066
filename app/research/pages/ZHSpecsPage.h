#pragma once
// "Features & Specs": the style's mechanical, exterior or interior equipment as one HTML document,
// each feature category with a picture of the car chosen by photo shot codes.
#include <map>
#include <vector>

#include "app/research/detail/ZHStylePageController.h"

namespace os {
class SegmentedControl;
}

class ZHSpecsPage : public ZHStylePageController {
public:
    static constexpr const char* kLastGroupKey = "ZHSpecsPageLastGroupIndex";
    ZHSpecsPage();

    const std::vector<std::string>& groups() const { return groups_; }
    static const std::map<std::string, std::vector<std::string>>& shotCodeByFeatureName();
    os::Ref<os::SegmentedControl> segments() const { return segments_.lock(); }
    void setSegments(const os::Ref<os::SegmentedControl>& s) { segments_ = s; }

    std::optional<std::string> html() override;
    void buildSegmentTitles();
    void segmentsValueChanged();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void trackScreen() override;
    std::string pageNameForTracking() const override;
    std::string selectedGroup() const;
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHSpecsPage"; }

private:
    std::vector<std::string> groups_;
    os::Weak<os::SegmentedControl> segments_;
};
