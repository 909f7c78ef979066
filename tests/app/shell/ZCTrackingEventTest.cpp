/*
 * Tests the tracking event and the pieces around it: name constants compared by identity, the
 * creation timestamp, the choice of vehicle for an event made from a style, the text description,
 * the older record type, and the passing of an event up a responder chain. Small local structs
 * implement the vehicle, style and responder interfaces, so no screen or back end is needed. The
 * timestamp test sets the virtual clock before it makes an event, because the time is taken at
 * creation.
 */
#include "app/tracking/ZCTrackingEvent.h"

#include <gtest/gtest.h>

#include "app/shell/UIResponderTracking.h"
#include "app/tracking/ZCTrackingEventLegacy.h"
#include "os/runtime/Clock.h"

TEST(ZCTrackingEventTest, ConstantsAreKnownByIdentityNotByText) {
    EXPECT_TRUE(kEventTypePageEnter == kEventTypePageEnter);
    // A copy keeps the identity of the constant, so a name can be passed by value and still match.
    // A name built afresh from the same letters does not, which is why code must pass the constant
    // and not its text.
    ZCTrackingName copy = kEventTypePageEnter;
    EXPECT_TRUE(copy == kEventTypePageEnter);
    EXPECT_FALSE(ZCTrackingName("page_enter") == kEventTypePageEnter);
    EXPECT_FALSE(ZCTrackingName("kAnyPage") == kAnyPage);
    EXPECT_EQ(kEventTypePageEnter.text(), "page_enter");
    EXPECT_EQ(kEventTypeUserFeedbackSolicitation.text(), "user_feedback_solicitation");
    // A name without text returns the letters "(null)" and not an empty string, so testing text()
    // for emptiness would not find it.
    EXPECT_EQ(ZCTrackingName().text(), "(null)");
}

TEST(ZCTrackingEventTest, TimestampIsTheCreationTimeInWholeMilliseconds) {
    // The clock takes seconds: .0004 is 0.4 ms past the whole millisecond and rounds down to
    // ...000, .0006 is 0.6 ms and rounds up to ...001. A double of this size still resolves well
    // under a microsecond, so the fraction survives.
    ASSERT_TRUE(os::Clock::setVirtualNow(1768478400.0004));
    auto a = os::make<ZCTrackingEvent>("p", kEventTypeDial, nullptr, std::nullopt);
    ASSERT_TRUE(os::Clock::setVirtualNow(1768478400.0006));
    auto b = os::make<ZCTrackingEvent>("p", kEventTypeDial, nullptr, std::nullopt);
    EXPECT_EQ(a->timestamp(), "1768478400000");
    EXPECT_EQ(b->timestamp(), "1768478400001");  // rounded, not cut
    auto c = os::make<ZCTrackingEvent>("p", kEventTypeDial, nullptr, std::nullopt);
    EXPECT_EQ(b->timestamp(), c->timestamp());  // same millisecond, same timestamp
}

TEST(ZCTrackingEventTest, VehicleOfAnEventMadeFromAStyle) {
    struct Car : ZCTrackedVehicle {
        Text make() const override { return std::string("Corvane"); }
        Text model() const override { return std::nullopt; }
        Text year() const override { return std::nullopt; }
        Text submodelName() const override { return std::nullopt; }
        Text submodelId() const override { return std::nullopt; }
        int publicationState() const override { return 0; }
        Text modelLinkCode() const override { return std::nullopt; }
    };
    struct Style : ZCTrackedStyle {
        // The two sources are set independently, so a case can fill one, both or neither.
        std::shared_ptr<const ZCTrackedVehicle> own, built;
        std::shared_ptr<const ZCTrackedVehicle> vehicle() const override { return own; }
        std::shared_ptr<const ZCTrackedVehicle> builtVehicle() const override { return built; }
    };
    auto car = std::make_shared<Car>();
    auto other = std::make_shared<Car>();
    auto make = [](std::shared_ptr<const ZCTrackedStyle> s) {
        return ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams("p", kEventTypeSave, s, nullptr,
                                                                                    std::nullopt)
            ->vehicle();
    };
    auto withTrim = std::make_shared<Style>();
    withTrim->own = car;
    // With both sources filled the style's own vehicle wins; the built one is used when vehicle()
    // returns null. Both cars have equal contents, but shared pointers compare by address, so a
    // mix-up would show.
    withTrim->built = other;
    EXPECT_EQ(make(withTrim), car);
    auto tabletWithoutTrim = std::make_shared<Style>();
    tabletWithoutTrim->built = other;
    EXPECT_EQ(make(tabletWithoutTrim), other);
    EXPECT_EQ(make(std::make_shared<Style>()), nullptr);  // plain style without a trim
    EXPECT_EQ(make(nullptr), nullptr);
}

TEST(ZCTrackingEventTest, DescriptionHasItsFiveLines) {
    auto e = os::make<ZCTrackingEvent>("mobile_app_home", kEventTypeSave, nullptr, os::Dictionary{{"k", "v"}});
    std::string d = e->description();
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    // The dictionary's own text is left unchecked.
    EXPECT_EQ(d.rfind("Pagename: mobile_app_home\nType: save\nVehicle: (null)\n Inventory: (null)\n Extra Params: ", 0),
              0u)
        << d;
    EXPECT_EQ(d.back(), '\n');
}

TEST(ZCTrackingEventTest, LegacyRecordEqualityHashAndSubscript) {
    ZCTrackingEventLegacy a(3, std::string("home"));
    ZCTrackingEventLegacy b(3, std::string("home"));
    // The unset category is an empty string while the unset title is absent; the description below
    // prints them as nothing and as "(null)".
    EXPECT_EQ(a.pageCategory(), "");
    EXPECT_FALSE(a.pageTitle());
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());

    a.setObjectForKeyedSubscript(os::Value("1"), "x");
    a.setObjectForKeyedSubscript(std::nullopt, "x");  // none leaves the key as it was
    EXPECT_EQ(a.objectForKeyedSubscript("x"), os::Value("1"));
    EXPECT_FALSE(a.objectForKeyedSubscript("y"));
    // Parameters take part in equality, and so does usePage further down.
    EXPECT_FALSE(a.isEqual(b));
    b.setObjectForKeyedSubscript(os::Value("1"), "x");
    EXPECT_TRUE(a.isEqual(b));
    b.setUsePage(1);
    EXPECT_FALSE(a.isEqual(b));
    // Only b had usePage changed, so a still prints 0.
    EXPECT_EQ(a.description(),
              "<ZCTrackingEventLegacy: self.trackingEventType=3, self.pageName=home, self.pageCategory=, "
              "self.pageChannel=, self.pageTitle=(null), self.params=" +
                  os::Value(a.params()).description() + ", self.guaranteedDelivery=0, self.usePage=0>");
}

namespace {
struct Link : os::Responder, ZCTrackingResponder {
    os::Ref<os::Responder> next;
    std::string tag;
    os::Ref<os::Responder> nextResponder() const override { return next; }
    // Reads the parameters already on the event, adds its tag and writes the whole set back.
    // Starting from an empty dictionary would erase what an earlier responder added.
    void updateTrackingEvent(const os::Ref<ZCTrackingEvent>& e) override {
        auto extra = e->extraParams().value_or(os::Dictionary{});
        extra.set(tag, os::Value(true));
        e->setExtraParams(extra);
    }
};
struct Plain : os::Responder {
    os::Ref<os::Responder> next;
    os::Ref<os::Responder> nextResponder() const override { return next; }
};
}  // namespace

TEST(ZCTrackingEventTest, EventWalksUpTheResponderChain) {
    auto window = os::make<Link>();
    window->tag = "window";
    auto screen = os::make<Plain>();
    // The middle link has no tracking interface. The walk must step over it and go on, or "window"
    // would be missing from the result.
    screen->next = window;
    auto view = os::make<Link>();
    view->tag = "view";
    view->next = screen;
    auto e = os::make<ZCTrackingEvent>("p", kEventTypeSwipe, nullptr, std::nullopt);
    respondToTrackingEvent(view, e);
    EXPECT_EQ(e->extraParams(), (os::Dictionary{{"view", true}, {"window", true}}));
}
