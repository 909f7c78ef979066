#pragma once
// The style tile's technology card: ten badge pictures, one per technology of the style.
#include <array>
#include <vector>

#include "os/ui/ImageView.h"

class ZHTechnologyCardView : public os::View {
public:
    static constexpr int kBadgeCount = 10;
    using os::View::View;

    std::array<os::Ref<os::ImageView>, kBadgeCount> tech;
    std::vector<os::Ref<os::ImageView>> techBadges() const { return {tech.begin(), tech.end()}; }

    std::string className() const override { return "ZHTechnologyCardView"; }
};
