#pragma once
// The style tile's specs card: the engine and the utility lists.
#include "app/research/grid/ZHListLabel.h"

class ZHSpecCardView : public os::View {
public:
    using os::View::View;

    os::Ref<ZHListLabel> engineContentLabel, utilityContentLabel;

    // Both lists: spacing 2, "Helvetica" 12.
    void awakeFromNib() override;
    // Redraws both lists too.
    void setNeedsDisplay();

    std::string className() const override { return "ZHSpecCardView"; }
};
