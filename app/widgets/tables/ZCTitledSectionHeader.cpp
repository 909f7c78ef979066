/*
 * Builds the band and its label together and returns both, so a caller can change the title later
 * without searching the subviews.
 */
#include "app/widgets/tables/ZCTitledSectionHeader.h"

#include "os/ui/Label.h"
#include "os/ui/View.h"

ZCTitledSectionHeader ZCTitledSectionHeader::make(double width, double height, double titleInset,
                                                  const os::Color& background, const os::Font& font,
                                                  const os::Color& textColor, const std::string& title) {
    auto header = os::make<os::View>(os::Rect(0, 0, width, height));
    header->setBackgroundColor(background);
    // A 320 by 30 header with an inset of 5 gets a label 290 wide and 20 high at (15, 5).
    auto label = os::make<os::Label>(os::Rect(15, titleInset, width - 30, height - 2 * titleInset));
    label->setFont(font);
    label->setTextColor(textColor);
    label->setText(title);
    header->addSubview(label);
    return {header, label};
}
