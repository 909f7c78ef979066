#pragma once
// A header strip with a grey background and one title.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVVehicleSectionHeader : public os::View {
public:
    explicit ZVVehicleSectionHeader(const os::Rect& frame = os::Rect::zero());

    // Made once for the process: white 0.9, and "HelveticaNeue-Medium" 12 (bold and regular alike).
    static os::Color backgroundGrey();
    static os::Font headerFont();

    const os::Ref<os::Label>& label();
    void setShowsBackground(bool shows) { setBackgroundColor(shows ? backgroundGrey() : os::Color::clear()); }
    void setTitle(std::string title) { label()->setText(std::move(title)); }
    void setBold(bool bold) { (void)bold; label()->setFont(headerFont()); }
    void setFontSize(float size) { label()->setFont(label()->font().fontWithSize(size)); }
    void didMoveToSuperview() override { label(); }

private:
    os::Ref<os::Label> label_;
    bool added_ = false;
};
