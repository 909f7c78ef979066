/*
 * Gives a test control over what a carousel asks for and a record of what it reports. A test fills
 * a source with sizes, has the fixture build a carousel on it in the window, and then loads the
 * carousel itself. The source reads its sizes afresh on each call, so after changing them a test
 * must make the carousel update.
 */
#pragma once
// Shared pieces of the widget tests: a window on the virtual clock and a carousel data source
// that dequeues tiles as screens do, counting the tiles it has to make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Animation.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace widgetstest {

class TileSource : public ZCCarouselViewDataSource {
public:
    // Its length is also the number of tiles, so resizing it adds or removes them.
    std::vector<os::Size> sizes;
    int made = 0;
    // When set, the source answers every tile request with null.
    bool nilTiles = false;
    std::string identifier;

    TileSource() = default;
    TileSource(int n, os::Size size) : sizes(static_cast<std::size_t>(n), size) {}

    unsigned numberOfTilesInCarousel(ZCCarouselView&) override { return static_cast<unsigned>(sizes.size()); }
    os::Size carouselSizeForTileAtIndex(ZCCarouselView&, unsigned index) override {
        // An index past the end gets an empty size instead of an invalid read.
        return index < sizes.size() ? sizes[index] : os::Size{};
    }
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned) override {
        if (nilTiles) return nullptr;
        auto tile = carousel.dequeueReuseableTileWithIdentifier(identifier);
        if (!tile) {
            auto t = os::make<ZCCarouselViewTile>();
            t->setIdentifier(identifier);
            tile = t;
            ++made;
        }
        return tile;
    }
};

class Events : public ZCCarouselViewDelegate {
public:
    std::vector<std::string> log;
    void carouselDidSelectIndex(ZCCarouselView&, unsigned index) override { log.push_back("select " + std::to_string(index)); }
    void carouselDidScroll(ZCCarouselView&) override { log.push_back("drag"); }
    void carouselDidEndScrolling(ZCCarouselView&) override { log.push_back("end"); }
    void carouselDidChangePage(ZCCarouselView&, unsigned page) override { log.push_back("did " + std::to_string(page)); }
    void carouselWillChangePage(ZCCarouselView&, unsigned page) override { log.push_back("will " + std::to_string(page)); }
    // Only the selection and page events, in order.
    std::vector<std::string> pagesAndTaps() const {
        // With the log "drag", "will 1", "drag", "did 1", "end" this returns "will 1", "did 1", so
        // a test need not know how many scroll events a gesture causes.
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e != "drag" && e != "end") out.push_back(e);
        return out;
    }
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 1024, 768));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Animations end first, while their views still have a window; work queued by any of these
        // steps is run last.
        os::ViewAnimation::completeAll();
        os::Animation::finishAllRunning();
        os::Nib::removeAllNibs();
        window.reset();
        os::testing::runUntilIdle();
    }
    // Neither reloads nor sets a delegate; the test does both when it needs them. The window must
    // exist already.
    os::Ref<ZCCarouselView> carousel(os::Rect frame, const std::shared_ptr<TileSource>& source) {
        auto c = os::make<ZCCarouselView>(frame);
        c->setCarouselDataSource(source);
        window->addSubview(c);
        return c;
    }
    os::Ref<os::Window> window;
};

}  // namespace widgetstest
