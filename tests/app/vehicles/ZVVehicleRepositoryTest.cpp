/*
 * Runs the vehicle repository against a local fixture server and a real document store, covering
 * the recents list, the detail and media requests, and what a ZIP change or a tablet alters. The
 * fixture directs the network configuration to the server, and its helpers start asynchronous work
 * and wait for idle before results are read. Tests either fill the recents through the repository
 * or write the stored document directly and let the repository load it. Replies must be scripted
 * before the call that triggers the request. Publication state 0 is new, 1 used and 2 certified.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/core/ZCDocumentStore.h"
#include "os/storage/FileManager.h"
#include "app/core/ZCDocumentStoreFileBackend.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/location/ZVZipController.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

// The defaults give a new sedan of make "Aurelia". Entries that differ in model, year or state
// count as different recents, so tests vary those arguments to control duplicates.
os::Ref<ZVVehicle> vehicle(const std::string& model, int year, std::int32_t state = 0, const char* submodel = "sedan") {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Aurelia"));
    v->setModel(model);
    v->setYear(std::to_string(year));
    v->setSubmodel(std::string(submodel));
    v->setPublicationState(state);
    return v;
}

// A tablet style as the media request reads it, keeping what the answer gave it.
class MediaStyle : public ZVFinderStyle {
public:
    MediaStyle(std::string model, std::string submodel) : model_(std::move(model)), submodel_(std::move(submodel)) {}
    std::optional<std::string> finderMakeName() const override { return std::string("Aurelia"); }
    std::optional<std::string> finderModelName() const override { return model_; }
    std::optional<std::int64_t> finderYear() const override { return 2015; }
    std::optional<std::string> finderSubModelName() const override { return submodel_; }
    // Without an id or a link code the style is identified by its names, which is why the submodel
    // name shows up in the request path.
    std::optional<std::int64_t> finderSubmodelId() const override { return std::nullopt; }
    std::optional<std::string> finderModelLinkCode() const override { return std::nullopt; }
    std::int32_t finderPublicationState() const override { return 0; }
    std::optional<std::string> finderMakeNiceName() const override { return std::string("aurelia"); }
    std::optional<std::string> finderModelNiceName() const override {
        std::string nice = model_;
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& c : nice) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return nice;
    }
    void updatePhotoAssetsWithArray(const os::Value* list) override {
        // An empty array gives 0, which is still a successful answer; a null pointer or a value
        // that is not an array resets the count to none.
        photos = list && list->array() ? std::optional<std::size_t>(list->array()->size()) : std::nullopt;
    }
    std::optional<std::size_t> photos;  // none: the answer failed

private:
    std::string model_, submodel_;
};

class ZVVehicleRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { configure(); }
    // Kept apart from SetUp because relaunch has to install the configuration again after
    // resetting the singletons.
    void configure() {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    void TearDown() override {
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
        // The device configuration is process-wide and one test switches it to a tablet, so the
        // phone is put back for the next test.
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    os::Ref<ZVVehicleRepository> repository() { return ZVVehicleRepository::sharedInstance(); }
    // Loads the style's media list and waits; false when the callback did not come on the main thread.
    bool loadPhotos(const std::shared_ptr<MediaStyle>& style) {
        bool onMain = false, called = false;
        repository()->loadPhotosForStyleWithCallback(style, [&] { called = true, onMain = os::DispatchQueue::isMainThread(); });
        // Taken before waiting: a callback that already ran inside the call counts as a failure,
        // so a list served from memory must also answer later.
        bool early = called;
        // The wait has to come first in this chain, since the flags are set by the callback it
        // waits for. It also keeps the captured locals alive until the callback has run.
        return os::testing::waitForIdle() && called && onMain && !early;
    }
    std::size_t mediaRequests() const { return server.requestsTo("/mobilerest/mobile-rest-media/*").size(); }
    void add(const os::Ref<ZVVehicle>& v) {
        bool done = false;
        // The callback writes to a local, so the wait below must finish before this helper
        // returns. A failed ASSERT leaves just the helper; the calling test goes on.
        repository()->addVehicleToRecentsWithCallback(v, [&](os::Ref<ZVVehicle>) { done = true; });
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(done);
    }
    // Writes past the repository, so a test can start from a stored list that the repository would
    // not keep itself, such as one that is too long or holds duplicates. The flush makes sure the
    // document is written before it is loaded.
    void store(const std::vector<os::Ref<ZVVehicle>>& vehicles) {
        ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(
            *ZVVehicleAssembler::sharedInstance()->writeVehicles(vehicles), ZVVehicleRepository::kRecentsDocument);
        ZCDocumentStore::waitForFlush();
    }
    std::size_t storedCount() {
        ZCDocumentStore::waitForFlush();
        auto stored = ZCDocumentStore::defaultDocumentStore()->jsonArrayWithId(ZVVehicleRepository::kRecentsDocument);
        // A missing or unreadable document counts as 0, the same as an empty list.
        return stored ? stored->size() : 0;
    }
    void relaunch() {
        // Pending writes are flushed before the store goes away with the other singletons;
        // otherwise the next start might not find them. The server is a member of the fixture and
        // lives on.
        ZCDocumentStore::waitForFlush();
        os::resetAllSingletons();
        configure();
    }
    std::vector<std::string> models() {
        std::vector<std::string> out;
        // Gives entries such as "M5:1", model and publication state, in list order. The model is
        // dereferenced unchecked, so each recent needs one.
        for (const auto& v : repository()->recentVehicles()) out.push_back(*v->model() + ":" + std::to_string(v->publicationState()));
        return out;
    }

    os::testing::FixtureServer server;
};

TEST_F(ZVVehicleRepositoryTest, NineRecentsNewestFirstWithoutDuplicates) {
    // An empty status object names no vehicle, so none of the new recents is demoted and the
    // states compared below stay 0.
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    // Ten are added to a list that holds nine: M9 ends up in front and M0, the oldest, falls out.
    for (int i = 0; i < 10; ++i) add(vehicle("M" + std::to_string(i), 2015));
    ASSERT_EQ(repository()->recentVehicles().size(), 9u);
    EXPECT_EQ(models().front(), "M9:0");
    EXPECT_EQ(models().back(), "M1:0");
    // M5 is already in the list, so it moves to the front and the size stays nine.
    add(vehicle("M5", 2015));
    EXPECT_EQ(models().front(), "M5:0");
    EXPECT_EQ(repository()->recentVehicles().size(), 9u);
    // The used M5 makes ten entries and pushes out M1, which leaves M2 at index 8 for the move
    // below.
    add(vehicle("M5", 2015, 1));  // another publication state is another entry
    EXPECT_EQ(models()[0], "M5:1");
    EXPECT_EQ(models()[1], "M5:0");

    // Index 9 is one past the last of nine entries.
    repository()->removeVehicleFromRecents(9);  // logged and ignored
    EXPECT_EQ(repository()->recentVehicles().size(), 9u);
    repository()->moveVehicleToTopRecent(8);
    EXPECT_EQ(models()[0], "M2:0");
    // Takes out the M2 just moved to the front, so the used M5 leads again and eight entries
    // remain to be stored.
    repository()->removeVehicleFromRecents(0);
    EXPECT_EQ(models()[0], "M5:1");
    EXPECT_EQ(storedCount(), 8u);

    relaunch();
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    bool loaded = false;
    repository()->loadRecentVehicles([&] { loaded = os::DispatchQueue::isMainThread(); });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(models().size(), 8u);
    EXPECT_EQ(models()[0], "M5:1");
}

TEST_F(ZVVehicleRepositoryTest, AStoredListOfTwelveKeepsNine) {
    std::vector<os::Ref<ZVVehicle>> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(vehicle("M" + std::to_string(i), 2015, 1));
    // The thirteenth entry repeats the first, so the stored list is both too long and has a
    // duplicate. Loading trims it and also writes the nine back, as the stored count shows.
    twelve.push_back(vehicle("M0", 2015, 1));
    store(twelve);
    repository()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(repository()->recentVehicles().size(), 9u);
    EXPECT_EQ(storedCount(), 9u);
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-vd/status").empty());  // used ones are never checked
}

// A damaged stored list is not dropped and written over: it is set aside beside itself, and a
// later save starts a new list.
TEST_F(ZVVehicleRepositoryTest, ADamagedStoredListIsSetAsideNotOverwritten) {
    // The path of the stored document is known to the file backend alone, hence the cast before
    // the file can be damaged.
    auto backend = std::dynamic_pointer_cast<ZCDocumentStoreFileBackend>(ZCDocumentStore::defaultDocumentStore()->backend());
    ASSERT_TRUE(backend);
    std::string file = backend->filePathForId(ZVVehicleRepository::kRecentsDocument);
    // The text breaks off inside a string, so it cannot be parsed as JSON.
    ASSERT_TRUE(os::FileManager::defaultManager()->createFileAtPath(file, os::Data{'[', '{', '"', 'm'}));
    repository()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(repository()->recentVehicles().empty());
    int aside = 0;
    // Each file name that begins with the document id and ".corrupt-" adds 1; rfind with position
    // 0 tests for a prefix.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        aside += e.path().filename().string().rfind(std::string(ZVVehicleRepository::kRecentsDocument) + ".corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    // The store reads as missing from then on: a new list is written in its place.
    EXPECT_EQ(storedCount(), 0u);
    store({vehicle("M1", 2015, 1)});
    EXPECT_EQ(storedCount(), 1u);
}

TEST_F(ZVVehicleRepositoryTest, StatusAnswerDemotesWhenTheCatalogueIsNotLoaded) {
    // The catalogue is not loaded in this test, so the server has to be asked about the vehicles
    // that are not used: a, b and c.
    auto a = vehicle("Varo", 2015), b = vehicle("Solenne", 2014, 2), c = vehicle("Quilla", 2016), d = vehicle("Varo", 2013, 1);
    store({a, b, c, d});
    // One answer is the text "0" and the other the number 0; both demote. The key for c is
    // missing, which leaves it new.
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status",
                            {.body = "{\"" + a->submodelUpdateKey() + "\":\"0\",\"" + b->submodelUpdateKey() + "\":0}"});
    repository()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto request = server.requestsTo("/mobilerest/mobile-rest-vd/status").at(0);
    EXPECT_EQ(request.paramValues("submodels").size(), 3u);  // the used vehicle is not asked for
    // Two entries now read "Varo:1", but their years, 2015 and 2013, differ, so neither is dropped
    // as a duplicate.
    EXPECT_EQ(models(), (std::vector<std::string>{"Varo:1", "Solenne:1", "Quilla:0", "Varo:1"}));
}

TEST_F(ZVVehicleRepositoryTest, CatalogueDemotionDropsADuplicateOfAUsedRecent) {
    // The makes must have arrived before the recents are loaded, because a loaded catalogue is
    // what lets the check run locally and spares the status request.
    ZVMakeModelYearRepository::sharedInstance()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto aurelia = ZVMakeModelYearRepository::sharedInstance()->makeForMakeName("Aurelia");
    ASSERT_TRUE(aurelia);
    // A model name from the catalogue itself makes sure that the year decides the outcome and not
    // an unknown model.
    std::string model = *aurelia->models()[0]->name();
    auto gone = vehicle(model, 1995);                  // no such year as new: demoted
    auto usedTwin = vehicle(model, 1995, 1);           // already there as used
    auto gone2 = vehicle(model, 1996);                 // demoted and kept as used
    auto certified = vehicle(model, 1995, 2);          // certified ones are not checked locally
    auto unknownMake = vehicle(model, 1995);
    unknownMake->setMake(std::string("Nomake"));
    // Five go in and four come out: the demoted 1995 vehicle becomes equal to its used twin, and
    // one of the pair is dropped. The others keep their order, and the make the catalogue does not
    // know is left in the list.
    store({gone, usedTwin, gone2, certified, unknownMake});
    repository()->loadRecentVehicles(nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto recents = repository()->recentVehicles();
    ASSERT_EQ(recents.size(), 4u);
    EXPECT_EQ(recents[0]->publicationState(), 1);  // the used twin
    EXPECT_EQ(recents[1]->year(), std::optional<std::string>("1996"));
    EXPECT_EQ(recents[1]->publicationState(), 1);
    EXPECT_EQ(recents[2]->publicationState(), 2);
    EXPECT_EQ(recents[3]->make(), std::optional<std::string>("Nomake"));
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-vd/status").empty());
}

TEST_F(ZVVehicleRepositoryTest, DetailsAndPhotosOfAVehicle) {
    ZVMakeModelYearRepository::sharedInstance()->loadAllMakesCancellationKey(nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto make = ZVMakeModelYearRepository::sharedInstance()->makeForMakeName("Aurelia");
    auto model = make->models()[0];
    auto year = model->years()[0];
    // Submodels are not part of the makes answer and need a request for the year before the
    // vehicle can be built from one.
    ZVMakeModelYearRepository::sharedInstance()->findSubmodelsForModelYearCallbackCancellationKey(year, nullptr, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(year->hasSubmodels());
    auto v = ZVVehicle::vehicleWithSubmodel(*year->submodels()[0]);
    add(v);

    int calls = 0;
    bool onMain = true;
    // The details callback comes on a background thread, unlike the photo callback further down,
    // so a caller that touches the interface has to switch threads itself.
    repository()->loadVehicleWithCallbackAndCancellationKey(v, [&] { ++calls; onMain = os::DispatchQueue::isMainThread(); }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(onMain);
    ASSERT_TRUE(v->hasStylesList());
    EXPECT_TRUE(v->hasSummary());
    // The pattern also matches status requests, so the newest match is taken as the details
    // request.
    auto request = server.requestsTo("/mobilerest/mobile-rest-vd/*").back();
    EXPECT_EQ(request.param("ps"), std::optional<std::string>("NEW"));
    EXPECT_EQ(request.param("submodelId"), std::optional<std::string>(std::to_string(*v->submodelId())));
    EXPECT_GT(storedCount(), 0u);

    repository()->loadVehicleWithCallbackAndCancellationKey(v, [&] { ++calls; }, nullptr);
    // Read without waiting: once the styles are there, the callback runs before the call returns.
    EXPECT_EQ(calls, 2);  // at once, no request

    bool photos = false;
    repository()->loadPhotosForVehicleWithCallback(v, [&] { photos = os::DispatchQueue::isMainThread(); });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(photos);
    EXPECT_TRUE(v->hasPhotos());
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-media/*").back().param("version"), std::optional<std::string>("2"));

    // Slashes leave the submodel; an empty submodel gives the model.
    auto odd = vehicle("Varo", 2015, 0, "a/b");
    repository()->loadVehicleWithCallbackAndCancellationKey(odd, [] {}, nullptr);
    auto empty = vehicle("Varo", 2015, 0, "");
    repository()->loadVehicleWithCallbackAndCancellationKey(empty, [] {}, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The pattern is limited to Varo 2015, which leaves out the earlier requests for the catalogue
    // vehicle.
    auto all = server.requestsTo("/mobilerest/mobile-rest-vd/aurelia/varo/2015/*");
    ASSERT_EQ(all.size(), 2u);
    // The two requests run side by side, so they may reach the server in either order.
    std::set<std::string> paths{all[0].path, all[1].path};
    EXPECT_EQ(paths, (std::set<std::string>{"/mobilerest/mobile-rest-vd/aurelia/varo/2015/ab",
                                             "/mobilerest/mobile-rest-vd/aurelia/varo/2015/Varo"}));
    EXPECT_FALSE(odd->hasStylesList());
}

TEST_F(ZVVehicleRepositoryTest, ZipChangeClearsZipContentAndTheTabletNeverWrites) {
    server.backend().script("GET", "/mobilerest/mobile-rest-vd/status", {.body = std::string("{}")});
    auto v = vehicle("Varo", 2015);
    auto style = ZVStyle::styleWithTrim(nullptr);
    v->addStyleWithTrimName(style, std::string("LX"));
    style->setPrice(ZVPrice::stylePrice());
    style->setStoredLRE(os::Value(os::Dictionary{{"x", 1}}));
    // The vehicle has to be among the recents, since that is how the ZIP notification finds its
    // styles.
    add(v);
    os::NotificationCenter::defaultCenter()->post(ZVZipController::kZipUpdatedNotification);
    // Checked right after the post, so the clearing happens within the notification and not later.
    // The price survives a ZIP change.
    EXPECT_FALSE(style->storedLRE());
    EXPECT_TRUE(style->price());

    relaunch();
    // Set after the singletons are reset, so the repository created next starts on a tablet.
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    // Replaces the list the phone part stored with an empty one. A count of 0 at the end then
    // proves that neither the add nor the explicit save wrote anything.
    ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(os::Array{}, ZVVehicleRepository::kRecentsDocument);
    add(vehicle("Quilla", 2016));
    repository()->saveRecentVehicles();
    EXPECT_EQ(storedCount(), 0u);
}

TEST_F(ZVVehicleRepositoryTest, AStyleMediaListIsFetchedOnceAndAnotherStyleFetchesItsOwn) {
    auto sedan = std::make_shared<MediaStyle>("Solenne", "sedan");
    ASSERT_TRUE(loadPhotos(sedan));
    ASSERT_TRUE(sedan->photos);
    EXPECT_GT(*sedan->photos, 0u);
    EXPECT_EQ(mediaRequests(), 1u);

    // Again, and for another record of the same style: the kept list, later on the main thread.
    auto again = std::make_shared<MediaStyle>("Solenne", "sedan");
    ASSERT_TRUE(loadPhotos(sedan));
    ASSERT_TRUE(loadPhotos(again));
    EXPECT_EQ(again->photos, sedan->photos);
    EXPECT_EQ(mediaRequests(), 1u);

    // Another style, or the same model with another submodel, asks for its own.
    auto hybrid = std::make_shared<MediaStyle>("Quilla", "Sedan Hybrid");
    auto coupe = std::make_shared<MediaStyle>("Solenne", "coupe");
    ASSERT_TRUE(loadPhotos(hybrid));
    ASSERT_TRUE(loadPhotos(coupe));
    EXPECT_EQ(mediaRequests(), 3u);
    EXPECT_TRUE(hybrid->photos);
    auto paths = server.requestsTo("/mobilerest/mobile-rest-media/*");
    // The make and model are lower-case nice names, while the submodel keeps its capitals and
    // space. Index 1 is certain because each load waits before the next begins: sedan, hybrid,
    // coupe.
    EXPECT_EQ(paths[1].path, "/mobilerest/mobile-rest-media/2.0/media/aurelia/quilla/2015/Sedan Hybrid");
    EXPECT_EQ(paths[1].param("submodelName"), std::optional<std::string>("Sedan Hybrid"));

    // Only the last few styles are kept (an empty list among them): the first, pushed out, is asked
    // for again.
    server.backend().script("GET", "/mobilerest/mobile-rest-media/2.0/media/aurelia/varo/*", {.body = std::string("[]")});
    // Each round loads a new submodel, "trim0", "trim1" and so on, until as many newer lists are
    // kept as there is room for. Sedan, hybrid and coupe are all pushed out by then.
    for (std::size_t i = 0; i < ZVVehicleRepository::kKeptStylePhotoLists; ++i)
        ASSERT_TRUE(loadPhotos(std::make_shared<MediaStyle>("Varo", "trim" + std::to_string(i))));
    std::size_t before = mediaRequests();
    ASSERT_TRUE(loadPhotos(sedan));
    EXPECT_EQ(mediaRequests(), before + 1);
}

TEST_F(ZVVehicleRepositoryTest, AFailedMediaAnswerIsNotKeptAndAZipChangeFetchesAfresh) {
    struct Case {
        const char* name;
        // The last case is valid JSON of the wrong kind, which must be treated like a failed
        // request.
        backend::ScriptedReply reply;
    } cases[] = {{"failed", {.status = 500}}, {"malformed", {.malformed = true}}, {"not a list", {.body = std::string("{}")}}};
    for (auto& c : cases) {
        server.clearRequests();
        auto style = std::make_shared<MediaStyle>("Solenne", "sedan");
        server.backend().script("GET", "/mobilerest/mobile-rest-media/*", c.reply);
        // The callback comes even when the answer fails; the failure shows in the style having no
        // photos.
        ASSERT_TRUE(loadPhotos(style)) << c.name;
        EXPECT_FALSE(style->photos) << c.name;
        // With the script gone the fixture answers normally. The second load must send a request
        // of its own, which makes 2 per case.
        server.backend().clearScripts();
        ASSERT_TRUE(loadPhotos(style)) << c.name;
        EXPECT_TRUE(style->photos) << c.name;
        EXPECT_EQ(mediaRequests(), 2u) << c.name;
        // Drops the list that the good load has just kept, so the next case starts with nothing in
        // memory and really reaches its scripted failure.
        os::NotificationCenter::defaultCenter()->post(ZVZipController::kZipUpdatedNotification);
    }

    // A kept list goes with a ZIP change.
    server.clearRequests();
    auto style = std::make_shared<MediaStyle>("Solenne", "sedan");
    ASSERT_TRUE(loadPhotos(style));
    os::NotificationCenter::defaultCenter()->post(ZVZipController::kZipUpdatedNotification);
    ASSERT_TRUE(loadPhotos(style));
    EXPECT_EQ(mediaRequests(), 2u);

    // An answer asked for before the change still reaches its style, but is not kept past it.
    os::NotificationCenter::defaultCenter()->post(ZVZipController::kZipUpdatedNotification);
    server.backend().hold("/mobilerest/mobile-rest-media/*");
    // Emptied so that photos found later can only come from the held answer.
    style->photos.reset();
    repository()->loadPhotosForStyleWithCallback(style, nullptr);
    // The request must have reached the server before the ZIP change is posted; otherwise the
    // change might come before the question and not between question and answer.
    ASSERT_TRUE(server.backend().waitForHeld("/mobilerest/mobile-rest-media/*", 1));
    os::NotificationCenter::defaultCenter()->post(ZVZipController::kZipUpdatedNotification);
    server.backend().release("/mobilerest/mobile-rest-media/*");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(style->photos);
    ASSERT_TRUE(loadPhotos(style));
    // Two requests from the step before, the held one, and a fresh one because the held answer was
    // not kept.
    EXPECT_EQ(mediaRequests(), 4u);
}

}  // namespace
