#pragma once
#include "app/widgets/carousel/ZCCarouselView.h"

// A carousel under another name; it adds nothing.
class ZCCoverFlowView : public ZCCarouselView {
public:
    using ZCCarouselView::ZCCarouselView;
};
