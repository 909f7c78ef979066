#pragma once
// A search bar without the standard background and scope bar, with its own background picture
// and a cancel button that stays usable when the field has no focus.
#include "os/ui/SearchBar.h"

class ZCSearchBar : public os::SearchBar {
public:
    using os::SearchBar::SearchBar;

    void layoutSubviews() override;
    void enableCancelButton();
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }
};
