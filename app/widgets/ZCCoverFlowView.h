#pragma once
#include "app/widgets/ZCCarouselView.h"

// A carousel under another name; it adds nothing.
class ZCCoverFlowView : public ZCCarouselView {
public:
    using ZCCarouselView::ZCCarouselView;
};
