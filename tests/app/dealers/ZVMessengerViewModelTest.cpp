// The dealer message model: the texts it derives from a listing and the thumbnail hand-off to
// its delegate, always later on the main queue.
#include <gtest/gtest.h>

#include "app/dealers/ZVMessengerViewModel.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

using Text = std::optional<std::string>;

struct ListingSpec {
    // The defaults describe a complete listing, so a case names just the fields it changes.
    // Designated initializers must follow declaration order, so moving a field here can stop the
    // cases below from compiling. The thumbnail is absent unless a test gives one.
    Text year = std::string("2015"), make = std::string("Aurelia"), model = std::string("Solenne"),
         trim = std::string("EX"), stock = std::string("A123"), vin = std::string("1ZV4A5B6C7D800001"),
         dealerName = std::string("Main Street Motors"), thumbnail;
};

// Copies the spec into a listing with a dealer attached, even when the dealer's name is absent.
// The exterior colour is a name and its RGB parts split by a bar; no interior colour is set.
os::Ref<ZVVehicleInventory> listing(const ListingSpec& s) {
    auto l = os::make<ZVVehicleInventory>();
    l->year = s.year;
    l->make = s.make;
    l->model = s.model;
    l->trim = s.trim;
    l->stockNumber = s.stock;
    l->vin = s.vin;
    l->thumbnailUrl = s.thumbnail;
    l->setExteriorColorParts(std::string("Ember Red|160,24,30"));
    auto dealer = os::make<ZVDealer>();
    dealer->setName(s.dealerName);
    l->setDealer(dealer);
    return l;
}

// The title joins year, make, model and trim with single blanks and skips absent or empty parts,
// so no year and an empty model give "Aurelia EX". A missing or empty stock number drops "Stock #"
// but leaves the comma and blank before it.
TEST(ZVMessengerViewModelTest, TitleMessageDealerAndVinLines) {
    struct Case {
        const char* name;
        ListingSpec spec;
        std::string title, message, dealer, vin;
    };
    std::vector<Case> cases = {
        {"complete", {}, "2015 Aurelia Solenne EX", "Hi. I'm interested in 2015 Aurelia Solenne EX, Stock #A123",
         "Main Street Motors", "VIN: 1ZV4A5B6C7D800001"},
        {"no stock number", {.stock = std::nullopt}, "2015 Aurelia Solenne EX",
         "Hi. I'm interested in 2015 Aurelia Solenne EX, ", "Main Street Motors", "VIN: 1ZV4A5B6C7D800001"},
        {"no trim, empty stock number", {.trim = std::nullopt, .stock = std::string()}, "2015 Aurelia Solenne",
         "Hi. I'm interested in 2015 Aurelia Solenne, ", "Main Street Motors", "VIN: 1ZV4A5B6C7D800001"},
        {"no year, empty model", {.year = std::nullopt, .model = std::string()}, "Aurelia EX",
         "Hi. I'm interested in Aurelia EX, Stock #A123", "Main Street Motors", "VIN: 1ZV4A5B6C7D800001"},
        {"no dealer name, no VIN", {.vin = std::nullopt, .dealerName = std::nullopt}, "2015 Aurelia Solenne EX",
         "Hi. I'm interested in 2015 Aurelia Solenne EX, Stock #A123", "Unknown Dealer", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = os::make<ZVMessengerViewModel>(listing(c.spec));
        EXPECT_EQ(model->vehicleTitle(), c.title);
        EXPECT_EQ(model->defaultMessage(), c.message);
        // The editable message starts out equal to the default one, before anything has been set.
        EXPECT_EQ(model->message(), Text(c.message));
        EXPECT_EQ(model->dealerName(), c.dealer);
        EXPECT_EQ(model->vinText(), c.vin);
    }
    // This listing has no dealer at all, unlike the case above whose dealer merely lacks a name;
    // both must give the same fallback. With no title parts the message still keeps its fixed
    // words.
    auto orphan = os::make<ZVVehicleInventory>();
    EXPECT_EQ(os::make<ZVMessengerViewModel>(orphan)->dealerName(), "Unknown Dealer");
    EXPECT_EQ(os::make<ZVMessengerViewModel>(orphan)->defaultMessage(), "Hi. I'm interested in , ");

    auto model = os::make<ZVMessengerViewModel>(listing({}));
    EXPECT_EQ(model->exteriorColor(), std::optional<os::Color>(os::Color::fromRGB255(160, 24, 30)));
    EXPECT_FALSE(model->interiorColor());
    // Absent and empty both count as no message, but a single blank counts as one: the text is not
    // trimmed.
    for (auto [message, has] : std::vector<std::pair<Text, bool>>{{std::nullopt, false}, {"", false}, {" ", true}}) {
        model->setMessage(message);
        EXPECT_EQ(model->hasMessage(), has);
    }
}

// Notes what the delegate can see at the moment of the call, so a test can check the thread and
// the model's state afterwards, once the queues are idle.
class Recorder : public ZVMessengerViewModelDelegate {
public:
    void viewModelDidLoadVehicleImage(const os::Ref<ZVMessengerViewModel>& model, const os::Ref<os::Image>& image,
                                      const std::optional<os::Error>& error) override {
        ++calls;
        onMain = os::DispatchQueue::isMainThread();
        // The model must hold the image before it tells its delegate. The comparison is by
        // reference, and it also holds when both are null after a failed fetch.
        imageWasSet = model->vehicleImage() == image;
        this->image = image;
        this->error = error;
    }
    int calls = 0;
    bool onMain = false, imageWasSet = false;
    os::Ref<os::Image> image;
    std::optional<os::Error> error;
};

class ZVMessengerThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared objects left by an earlier test go first, then the fixture server becomes the
        // environment. The request counts below rely on starting without images already in memory.
        os::resetAllSingletons();
        server.installAsEnvironment("Local", {{"Image Base URL", ""}});
    }
    // Held by the fixture, so it outlives the models created inside a test body.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    os::testing::FixtureServer server;
};

// The first model fetches over the network and fills the cache; the second asks for the same path
// and must be answered without another request, yet still not synchronously.
TEST_F(ZVMessengerThumbnailTest, TheDelegateHearsLaterOnTheMainQueueEvenForACachedImage) {
    auto first = os::make<ZVMessengerViewModel>(listing({.thumbnail = std::string("/photos/m1_1_175.jpg")}));
    first->setDelegate(recorder);
    first->loadVehicleImage();
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(recorder->calls, 1);
    EXPECT_TRUE(recorder->onMain);
    EXPECT_TRUE(recorder->imageWasSet);
    ASSERT_TRUE(recorder->image);
    EXPECT_FALSE(recorder->error);
    EXPECT_EQ(server.requestsTo("/photos/m1_1_175.jpg").size(), 1u);

    // Now a memory-cache hit: still not inside loadVehicleImage.
    auto second = os::make<ZVMessengerViewModel>(listing({.thumbnail = std::string("/photos/m1_1_175.jpg")}));
    auto again = std::make_shared<Recorder>();
    second->setDelegate(again);
    second->loadVehicleImage();
    // These two checks must come before waitForIdle(): a cached image delivered inside
    // loadVehicleImage() would already have raised the count to 1 and set the image.
    EXPECT_EQ(again->calls, 0);
    EXPECT_FALSE(second->vehicleImage());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(again->calls, 1);
    // Both delegates got the same image object, and the server's total for the path stays at 1
    // instead of rising to 2.
    EXPECT_EQ(again->image, recorder->image);
    EXPECT_EQ(server.requestsTo("/photos/m1_1_175.jpg").size(), 1u);
}

TEST_F(ZVMessengerThumbnailTest, FailedMissingAndAbandonedFetches) {
    server.backend().script("GET", "/photos/m2_1_175.jpg", {.status = 404});
    auto failed = os::make<ZVMessengerViewModel>(listing({.thumbnail = std::string("/photos/m2_1_175.jpg")}));
    failed->setDelegate(recorder);
    failed->loadVehicleImage();
    ASSERT_TRUE(os::testing::waitForIdle());
    // A 404 is still reported: the delegate is called once, with a null image, so whoever waits
    // learns that the fetch has ended.
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_FALSE(recorder->image);
    EXPECT_FALSE(failed->vehicleImage());

    auto none = std::make_shared<Recorder>();
    auto withoutThumbnail = os::make<ZVMessengerViewModel>(listing({}));
    withoutThumbnail->setDelegate(none);
    withoutThumbnail->loadVehicleImage();
    ASSERT_TRUE(os::testing::waitForIdle());
    // Without a thumbnail address there is no callback at all, not even one with a null image, so
    // a caller cannot count on being told.
    EXPECT_EQ(none->calls, 0);
    EXPECT_FALSE(withoutThumbnail->vehicleImage());

    // Released before the thumbnail arrives: nothing is told, nothing breaks.
    server.backend().script("GET", "/photos/m3_1_175.jpg", {.delay = std::chrono::milliseconds(200)});
    // Declared outside the block so that its count can still be read after the model is gone.
    auto gone = std::make_shared<Recorder>();
    {
        auto model = os::make<ZVMessengerViewModel>(listing({.thumbnail = std::string("/photos/m3_1_175.jpg")}));
        model->setDelegate(gone);
        // The 200 ms delay keeps the reply out while the block ends and drops the test's reference
        // to the model.
        model->loadVehicleImage();
    }
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(gone->calls, 0);
}

}  // namespace
