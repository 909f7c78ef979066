/*
 * Sets the look of the two lists and passes redraw requests on to them, skipping a list that is
 * not connected.
 */
#include "app/research/grid/ZHSpecCardView.h"

void ZHSpecCardView::awakeFromNib() {
    for (const auto& list : {engineContentLabel, utilityContentLabel}) {
        if (!list) continue;
        list->setItemSpacing(2);
        list->setFont(os::Font::fontWithName("Helvetica", 12));
    }
}

void ZHSpecCardView::setNeedsDisplay() {
    os::View::setNeedsDisplay();
    if (engineContentLabel) engineContentLabel->setNeedsDisplay();
    if (utilityContentLabel) utilityContentLabel->setNeedsDisplay();
}
