#pragma once
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {
class View;
}
class ZCCarouselView;

class ZCCarouselViewDataSource {
public:
    virtual ~ZCCarouselViewDataSource() = default;
    virtual unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) = 0;
    virtual os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) = 0;
    virtual os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) = 0;
    // Optional: the view to show for the index after the carousel's height changed. The tile
    // itself (or nullptr) keeps it.
    virtual os::Ref<os::View> carouselUpdateTileForIndex(ZCCarouselView& carousel, const os::Ref<os::View>& tile,
                                                        unsigned index) {
        (void)carousel;
        (void)index;
        return tile;
    }
};
