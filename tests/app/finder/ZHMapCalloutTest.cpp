// The dealer pins and balloons on a map in a window: the balloon's measures and drawing, its texts,
// the grow-in on the clock, the taps that count as the button (on it only), a pin view reused for another
// pin, the abstract base, and the region and random-pin helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationView.h"
#include "app/finder/map/BaseCalloutView.h"
#include "app/finder/map/CalloutAnnotation.h"
#include "app/finder/map/MapUtil.h"
#include "app/finder/map/MyCalloutView.h"
#include "os/base/Exception.h"
#include "os/base/Singleton.h"
#include "os/gfx/Context.h"
#include "app/reviews/views/ZVRatingView.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/MapView.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

// A screen's map delegate as the dealer maps have it.
class CalloutMapHost : public os::MapViewDelegate {
public:
    // Each of the app's own annotations makes or reuses its own view; an annotation of another
    // kind gets null. shared_from_this() needs the map to be held by a shared pointer, which
    // os::make in SetUp provides.
    os::Ref<os::AnnotationView> mapViewViewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& a) override {
        if (auto own = std::dynamic_pointer_cast<AnnotationProtocol>(a))
            return own->annotationViewInMap(std::static_pointer_cast<os::MapView>(map.shared_from_this()));
        return nullptr;
    }
    // Passing the selection on to the pin's view is what opens the balloon. Views without the
    // protocol are left alone.
    void mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) override {
        if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view))
            own->didSelectAnnotationViewInMap(std::static_pointer_cast<os::MapView>(map.shared_from_this()));
    }
    // The counterpart of selection: the pin's view takes its balloon off the map again.
    void mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) override {
        if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view))
            own->didDeselectAnnotationViewInMap(std::static_pointer_cast<os::MapView>(map.shared_from_this()));
    }
    // Counts the reports and remembers the last view, so the tests can tell how often the button
    // counted and for which pin.
    void mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView& view, os::Control&) override {
        ++accessoryTaps;
        tappedView = &view;
    }
    int accessoryTaps = 0;
    // A plain pointer that does not keep the view alive; it is only compared with a pin's view,
    // not followed.
    os::AnnotationView* tappedView = nullptr;
};

// Holds a phone-sized map in a real window, so that layout, hit testing and animations run as on a
// screen. The usual path is addPin(), selection on the map, settle(), and then balloon() to reach
// the view.
class MapCalloutTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::resetAllSingletons();
        os::ViewAnimation::reset();
        MyCalloutView::registerNib();
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        auto screen = os::make<os::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        map = os::make<os::MapView>(os::Rect(0, 0, 320, 568));
        host = std::make_shared<CalloutMapHost>();
        // The delegate is set before any pin is added, because the pin views and the balloons come
        // from it.
        map->setDelegate(host);
        // The region asked for reaches 0.015 degrees each way from its centre, so pins at 39.752,
        // -104.99 and 39.755, -104.995 lie inside it.
        map->setRegion(os::CoordinateRegion{{39.75, -105.0}, {0.03, 0.03}}, false);
        screen->view()->addSubview(map);
        ui.layout();
    }
    // Running animations are completed while the window still holds the map, and work they queued
    // is waited for after the window is gone.
    void TearDown() override {
        os::ViewAnimation::completeAll();
        window.reset();
        os::testing::waitForIdle();
    }
    // Makes the content that a pin and its balloon share. The review count is stored as a number
    // and the rating as text, and the balloon takes its texts from these keys.
    static os::Ref<Content> dealerContent(os::Coordinate at, double reviews, const std::string& name = "Summit Kelmont") {
        auto content = os::make<Content>();
        content->calloutViewClassName = MyCalloutView::kClassName;
        // This is the function that makes the balloon, not a balloon, so a new view can be made
        // whenever a pin is opened.
        content->calloutView = &MyCalloutView::initWithAnnotation;
        content->coordinate = at;
        content->values.set("dealerName", os::Value(name));
        content->values.set("dealerNumReviews", os::Value(reviews));
        content->values.set("dealerSalesRating", os::Value(std::string("4.5")));
        return content;
    }
    os::Ref<Annotation> addPin(os::Coordinate at, double reviews = 12) {
        auto pin = os::make<Annotation>(dealerContent(at, reviews));
        // The pin is told its map as well as being added to it; adding alone is not relied on to
        // set this link.
        pin->setMapView(map);
        map->addAnnotation(pin);
        return pin;
    }
    os::Ref<CalloutAnnotation> openCallout() const {
        for (const auto& a : map->annotations())
            if (auto c = std::dynamic_pointer_cast<CalloutAnnotation>(a)) return c;
        return nullptr;
    }
    // The balloon belongs to the callout annotation, so that is looked up first. Null means no
    // callout is open or its view is of another class.
    os::Ref<MyCalloutView> balloon() const {
        auto c = openCallout();
        return c ? std::dynamic_pointer_cast<MyCalloutView>(map->viewForAnnotation(c)) : nullptr;
    }
    // openCallout() stops at the first one it finds, so a second balloon left behind would only
    // show up in this count.
    long calloutCount() const {
        long n = 0;
        for (const auto& a : map->annotations()) n += std::dynamic_pointer_cast<CalloutAnnotation>(a) ? 1 : 0;
        return n;
    }
    // One second is well past the grow-in, whose steps last 0.075 + 0.1 + 0.075 = 0.25 seconds.
    // The layout comes last so that frames read afterwards are current.
    void settle() {
        ui.advance(1);
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
    }

    os::Ref<os::Window> window;
    os::Ref<os::MapView> map;
    std::shared_ptr<CalloutMapHost> host;
    os::testing::UIDriver ui;
};

TEST_F(MapCalloutTest, ABalloonOfATwoHundredBySixtyContentMeasuresAndDrawsAsItsGeometry) {
    auto pin = addPin({39.75, -105.0});
    map->selectAnnotation(pin, false);
    settle();
    auto b = balloon();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->contentView());
    EXPECT_EQ(b->contentView()->bounds().size, (os::Size{200, 60}));
    // The frame adds 11 points on the left and right and 36 in height to the content: 200 + 22 =
    // 222 and 60 + 36 = 96.
    EXPECT_EQ(b->bounds().size, (os::Size{222, 96}));
    EXPECT_EQ(b->contentView()->frame().origin, (os::Point{11, 11}));
    // The pointer sits at half the width, 222 / 2 = 111, when the map is centred on the pin.
    EXPECT_EQ(b->relativeParentXPosition(), 111);
    os::Size button = b->accessory()->frame().size;
    // The button ends 15 points before the right edge. Its middle is at (96 + 3) / 2 = 49.5,
    // slightly below the balloon's own middle at 48.
    EXPECT_EQ(b->accessory()->frame().origin, (os::Point{222 - button.width - 15, (96 + 3 - button.height) / 2}));
    // It stands 13 points above the pin.
    auto pinView = pin->annotationView();
    ASSERT_TRUE(pinView);
    // The offset runs from centre to centre, so half of both heights is added to the gap. For a
    // pin view 40 points high it would be -13 - (48 + 20) = -81, with negative meaning up.
    EXPECT_EQ(b->centerOffset().y, -13 - (96.0 / 2 + pinView->frame().size.height / 2));
    // The grow-in must leave no scale behind, or the balloon would be shown at another size than
    // the one measured here.
    EXPECT_EQ(b->transform(), os::AffineTransform::identity());

    os::Context ctx(b->bounds().size, 2);
    b->drawRect(ctx, b->bounds());
    // Body from (7.5, 7.5), 207 x 68; the pointer's tip at (111, 90.5); clear beside the pointer.
    EXPECT_GT(ctx.pixelAt({20, 50}).a(), 0.5);
    // The body ends at 7.5 + 68 = 75.5 and the tip is at 90.5, so height 86 is inside the pointer
    // at x 111 and below the body at x 30.
    EXPECT_GT(ctx.pixelAt({111, 86}).a(), 0.5);
    // The limit is 0.2 and not 0, which leaves room for a faint shadow at this point.
    EXPECT_LT(ctx.pixelAt({30, 86}).a(), 0.2);
    EXPECT_LT(ctx.pixelAt({1, 40}).a(), 0.1);
    // The gloss lightens the upper half of the body only.
    EXPECT_GT(ctx.pixelAt({100, 20}).r(), ctx.pixelAt({100, 60}).r());
}

// With its shadow painted once and copied, the balloon gives the pixels it gives drawn as it goes
// (a recording context draws it so), over a clear or a striped ground, on whole or split pixels,
// partly or wholly off the surface; a new size paints the shadow again.
TEST_F(MapCalloutTest, ABalloonCopiedFromItsPictureMatchesItDrawnAsItGoes) {
    auto pin = addPin({39.75, -105.0});
    map->selectAnnotation(pin, false);
    settle();
    auto b = balloon();
    ASSERT_TRUE(b);
    // Draws the balloon on a fresh surface at scale 2. The two drawings of a case differ only in
    // the recording flag, which is set after the ground is painted so that the ground is the same
    // in both.
    auto frame = [&](os::Point at, bool ground, bool direct) {
        auto ctx = std::make_unique<os::Context>(os::Size{300, 160}, 2);
        if (ground)
            for (int i = 0; i < 30; ++i) {
                // Red, blue and alpha repeat every 3, 5 and 2 stripes, so the balloon is blended
                // over many different colours, both opaque and half transparent.
                ctx->setFillColor(os::Color::withRGBA(i % 3 * 0.4, 0.3, 1 - i % 5 * 0.2, i % 2 ? 1 : 0.5));
                ctx->fillRect(os::Rect(i * 10, 0, 10, 160));
            }
        ctx->setRecording(direct);
        ctx->translateCTM(at.x, at.y);
        b->drawRect(*ctx, b->bounds());
        return ctx;
    };
    // The pixels must be equal exactly, with no tolerance. Each surface is indexed with its own
    // row length in bytes divided by 4, because a row may be longer than its visible pixels.
    auto same = [](const os::Context& x, const os::Context& y) {
        for (int py = 0; py < x.pixelHeight(); ++py)
            for (int px = 0; px < x.pixelWidth(); ++px)
                if (x.pixelData()[py * x.bytesPerRow() / 4 + px] != y.pixelData()[py * y.bytesPerRow() / 4 + px]) return false;
        return true;
    };
    // At scale 2 an offset of 30.5 falls on a whole pixel, while 10.25 and 13.3 do not. The
    // balloon is 222 by 96, so at (-40, -30) it is partly cut off, and at (300, 20) and (20, -130)
    // it lies wholly outside the 300 by 160 surface.
    struct Case {
        os::Point at;
        bool ground;
    } cases[] = {{{20, 20}, false}, {{20, 20}, true}, {{30.5, 10.25}, true}, {{13.3, 27.7}, true}, {{-40, -30}, true}, {{300, 20}, true}, {{20, -130}, true}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            auto direct = frame(c.at, c.ground, true), copied = frame(c.at, c.ground, false);
            EXPECT_TRUE(same(*direct, *copied)) << c.at.x << ", " << c.at.y << (c.ground ? " striped" : " clear");
        }
        auto f = b->frame();
        // The width goes from 222 to 191, so the second round cannot be served by the picture made
        // for the first size.
        b->setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width - 31, f.size.height));
    }
}

TEST_F(MapCalloutTest, TheBalloonCountsReviewsInWords) {
    struct Case {
        double count;
        const char* text;
    };
    // Only a count of exactly 1 takes the singular; 0 is plural. The count is held as a double but
    // must be shown without decimals.
    for (const Case& c : {Case{0, "0 reviews"}, Case{1, "1 review"}, Case{12, "12 reviews"}}) {
        // The map is shared by the cases, and balloon() takes the first callout it finds, so the
        // previous pin and its balloon have to go first.
        map->removeAllAnnotations();
        auto pin = addPin({39.75, -105.0}, c.count);
        map->selectAnnotation(pin, false);
        settle();
        auto b = balloon();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->calloutNumReviews()->text(), c.text);
        EXPECT_EQ(b->calloutDealerName()->text(), "Summit Kelmont");
        EXPECT_TRUE(b->calloutDealerRating()->usesBigStars());
    }
}

TEST_F(MapCalloutTest, TheBalloonGrowsInWithThreeStepsAndRecentresTheMapEachTimeItLands) {
    auto pin = addPin({39.752, -104.99});
    map->selectAnnotation(pin, false);
    // Only a layout and no clock step here, so the animation is still at its first step when the
    // transform is read.
    ui.layout();
    auto b = balloon();
    ASSERT_TRUE(b);
    // The map is centred on the pin as soon as it is selected, before the clock moves.
    EXPECT_EQ(map->centerCoordinate().latitude, 39.752);
    EXPECT_EQ(map->centerCoordinate().longitude, -104.99);
    // The first step holds the scale of 1.1 about the point 19 points below the balloon.
    EXPECT_NEAR(b->transform().a, 1.1, 1e-9);
    BaseCalloutView::FloatRect end = b->endFrame();
    EXPECT_EQ(end.width, 222.f);
    // Measured from the balloon's centre: with a height of 96 the fixed point is 48 + 19 = 67
    // points down.
    double fixedY = end.height / 2.0 + 19;
    // For the point to stay put, the transform must shift by 67 * (1 - s) besides scaling: at 1.1
    // that is 73.7 - 6.7 = 67.
    for (double s : {0.001, 0.95, 1.1}) {
        os::Point moved = b->transformForScale(s).apply(os::Point{0, fixedY});
        EXPECT_NEAR(moved.y, fixedY, 1e-9);
        EXPECT_NEAR(moved.x, 0, 1e-9);
    }
    std::vector<double> durations;
    for (int i = 0; i < 3; ++i) {
        for (const auto& r : os::ViewAnimation::runningAnimations()) durations.push_back(r.duration);
        // A move of 0.11 seconds is longer than the longest step of 0.1, so each pass finds the
        // next step running and the third ends the grow-in.
        ui.advance(0.11);
    }
    EXPECT_EQ(durations, (std::vector<double>{0.075, 0.1, 0.075}));
    EXPECT_EQ(b->transform(), os::AffineTransform::identity());

    // Deselected and selected again: one balloon each time, grown in again over a moved map.
    map->setCenterCoordinate({39.745, -104.995}, false);
    map->deselectAnnotation(pin, false);
    // Deselecting removes the balloon at once, with no clock step needed.
    EXPECT_EQ(calloutCount(), 0);
    map->selectAnnotation(pin, false);
    ui.layout();
    EXPECT_EQ(calloutCount(), 1);
    // The map had been moved to 39.745, so this shows that a repeated selection centres it again
    // and does not rely on the first one.
    EXPECT_EQ(map->centerCoordinate().latitude, 39.752);
    ASSERT_TRUE(balloon());
    EXPECT_NEAR(balloon()->transform().a, 1.1, 1e-9);
    ui.advance(1);
    EXPECT_EQ(balloon()->transform(), os::AffineTransform::identity());
}

TEST_F(MapCalloutTest, OnlyTheButtonItselfCountsAsTheButton) {
    auto pin = addPin({39.75, -105.0});
    map->selectAnnotation(pin, false);
    settle();
    auto b = balloon();
    ASSERT_TRUE(b);
    // The button itself reports once per tap, with the pin's view.
    auto hit = ui.tap(b->accessory());
    settle();
    // The hit view must be the button itself, not the balloon behind it or a view lying over it.
    EXPECT_EQ(hit, b->accessory()) << (hit ? hit->className() : "none");
    EXPECT_EQ(host->accessoryTaps, 1);
    // The button sits in the balloon, but the report names the pin's view, which is where a
    // delegate finds the dealer.
    EXPECT_EQ(host->tappedView, pin->annotationView().get());
    // Tapping the button leaves the balloon open.
    EXPECT_EQ(calloutCount(), 1);

    // A double tap on the button is one report; a tap beside it (below and right of its corner
    // too) is none.
    os::Point corner = b->accessory()->convertPointToView({0, 0}, nullptr);
    os::Size size = b->accessory()->bounds().size;
    struct Case {
        os::Point offset;
        int taps, counted;
    };
    // The last three points miss the button by 3 to 5 points: beyond its lower right corner, to
    // its left and above it. They may still land on the balloon, which must not count as the
    // button.
    for (const Case& c : {Case{{size.width / 2, size.height / 2}, 2, 1}, Case{{size.width + 5, size.height + 3}, 1, 0},
                          Case{{-5, size.height / 2}, 1, 0}, Case{{size.width / 2, -5}, 1, 0}}) {
        // The counter starts at 0 for each gesture, so the expected number is that of the case
        // alone.
        host->accessoryTaps = 0;
        os::Point at{corner.x + c.offset.x, corner.y + c.offset.y};
        for (int t = 1; t <= c.taps; ++t) window->tap(at, t);
        settle();
        EXPECT_EQ(host->accessoryTaps, c.counted) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(MapCalloutTest, APinViewReusedForAnotherPinTakesItsOpenBalloonAlong) {
    auto first = addPin({39.75, -105.0});
    map->selectAnnotation(first, false);
    settle();
    auto view = first->annotationView();
    ASSERT_TRUE(view);
    // The callout is kept to show that the same object moves along with the view and is not
    // replaced.
    auto callout = view->calloutAnnotation();
    ASSERT_TRUE(callout);
    auto second = addPin({39.755, -104.995});
    // The second pin is never selected; giving the view another annotation is enough to move the
    // open callout, and its coordinate changes at once, before any layout.
    view->setAnnotation(second);
    EXPECT_EQ(callout->coordinate().latitude, 39.755);
    EXPECT_EQ(callout->coordinate().longitude, -104.995);
    settle();
    // The balloon follows to the new place above the pin.
    auto b = balloon();
    ASSERT_TRUE(b);
    os::Point at = map->convertCoordinateToPointToView({39.755, -104.995});
    // The balloon's centre is the pin's point plus the centre offset; half a point is allowed for
    // rounding to pixels.
    EXPECT_NEAR(b->center().x, at.x + b->centerOffset().x, 0.5);
    EXPECT_NEAR(b->center().y, at.y + b->centerOffset().y, 0.5);
}

TEST_F(MapCalloutTest, TheBaseBalloonIsAbstractAndAMissingNibLeavesOnlyTheButton) {
    auto callout = os::make<CalloutAnnotation>(dealerContent({39.75, -105.0}, 3));
    try {
        // The base class's own factory must throw; reaching the line after it is the failure.
        BaseCalloutView::initWithAnnotation(callout);
        ADD_FAILURE() << "no exception";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), os::kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "You must override initWithAnnotation: in a subclass");
    }
    // The base view itself can be constructed. Only making one through the factory and resetting
    // it are left to subclasses, and both throw.
    auto base = os::make<BaseCalloutView>(callout, "BaseCalloutView");
    EXPECT_THROW(base->resetWithAnnotation(callout), os::Exception);

    // Removing the nibs reaches beyond this test, and SetUp registers the balloon's nib again for
    // the next one.
    os::Nib::removeAllNibs();
    auto bare = std::dynamic_pointer_cast<MyCalloutView>(MyCalloutView::initWithAnnotation(callout));
    ASSERT_TRUE(bare);
    // With no content only the border remains, 0 + 22 by 0 + 36, the same additions as around the
    // 200 by 60 content.
    EXPECT_EQ(bare->bounds().size, (os::Size{22, 36}));
    EXPECT_FALSE(bare->calloutNumReviews());
    // The button does not come from the nib, so it is there even when the labels are missing.
    EXPECT_EQ(bare->accessory()->superview().get(), bare.get());
    // Recycled without an annotation it keeps what it had.
    bare->setAnnotation(nullptr);
    EXPECT_EQ(bare->annotation(), callout);
}

TEST_F(MapCalloutTest, RegionAndRandomPinHelpers) {
    auto one = addPin({39.75, -105.0});
    os::CoordinateRegion r = MapUtil::regionForAnnotations({one});
    // A single pin gives a region with no extent, centred on the pin; no margin is added by this
    // helper.
    EXPECT_EQ(r.span.latitudeDelta, 0);
    EXPECT_EQ(r.span.longitudeDelta, 0);
    EXPECT_EQ(r.center.latitude, 39.75);
    auto two = addPin({39.80, -104.9});
    r = MapUtil::regionForAnnotations({one, two});
    // The centre is the middle of the extremes, (39.75 + 39.80) / 2 = 39.775, and the longitude
    // span is their distance, 105.0 - 104.9 = 0.1.
    EXPECT_NEAR(r.center.latitude, 39.775, 1e-9);
    EXPECT_NEAR(r.span.longitudeDelta, 0.1, 1e-9);

    auto pins = MapUtil::createAnnotationsForRegion(os::CoordinateRegion{{40, -100}, {1, 2}}, 50);
    ASSERT_EQ(pins.size(), 50u);
    for (const auto& p : pins) {
        // The region starts at 39.5, -101, half a span below its centre. The pins are random, so
        // only the bounds can be checked: latitude from 39.5 up to 40.3 and longitude from -100.8
        // up to -99.0.
        EXPECT_GE(p->coordinate().latitude, 39.5);
        EXPECT_LT(p->coordinate().latitude, 39.5 + 0.8);
        EXPECT_GE(p->coordinate().longitude, -101 + 0.2);
        EXPECT_LT(p->coordinate().longitude, -101 + 1.8 + 0.2);
        // Pins made for a bare region have no map yet; those made for a visible map below are
        // given it.
        EXPECT_FALSE(p->mapView());
        EXPECT_EQ(p->content()->calloutViewClassName, "MyCalloutView");
        EXPECT_EQ(p->content()->values.find("title")->text() ? *p->content()->values.find("title")->text() : std::string(), "Booo!");
    }
    auto visible = MapUtil::createAnnotationsForVisibleMap(map, 20);
    ASSERT_EQ(visible.size(), 20u);
    for (const auto& p : visible) {
        EXPECT_EQ(p->mapView(), map);
        os::Point at = map->convertCoordinateToPointToView(p->coordinate());
        // The coordinates are turned back into view points, which checks the placing against what
        // the map really shows.
        EXPECT_TRUE(map->bounds().contains(at)) << at.x << "," << at.y;
    }
    // Without a map the result is an empty list, whatever number was asked for.
    EXPECT_TRUE(MapUtil::createAnnotationsForVisibleMap(nullptr, 3).empty());
}

}  // namespace
