// The lead and unlock records: the adding rule, the 50-entry limit, the alert rule, what a
// relaunch reads back, and damaged stored values.
#include <gtest/gtest.h>

#include "app/leads/ZVDealAnchorConfigurationService.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"

namespace {

using Ids = std::vector<std::string>;

// Checks that the lead and unlock collections keep their in-memory lists and the stored defaults
// in step. A test takes a collection from sharedInstance(), changes it, then compares its list
// with what stored() finds under the matching key. relaunch() writes the defaults out and drops
// the singletons, so references taken before it still point at the old objects and a test has to
// fetch the collection again. The last test is about the list of makes whose price is not crossed
// out; it compares plain answers and needs no fixture.
class ZVLeadRecordsTest : public ::testing::Test {
protected:
    // Drops instances left by an earlier test, so the first sharedInstance() call in a test builds
    // its collection anew.
    void SetUp() override { os::resetAllSingletons(); }
    // As a new launch over the same sandbox: the stores and records are read again.
    static void relaunch() {
        // Has to come before the reset: the next defaults object starts from what was written out,
        // so a value still held in memory would be lost.
        os::UserDefaults::standardUserDefaults()->synchronize();
        os::resetAllSingletons();
    }
    // Fetched on every call instead of being kept in a field, so it stays right after relaunch()
    // has replaced the singleton.
    static os::Ref<os::UserDefaults> defaults() { return os::UserDefaults::standardUserDefaults(); }
    // Gives nullopt when the key holds no array of texts, which lets a test tell "never written"
    // from "written as an empty list".
    static std::optional<Ids> stored(const char* key) { return defaults()->stringArrayForKey(key); }
    // For example, numbered("VIN", 1, 3) gives VIN3, VIN2, VIN1, the order in which the
    // collections keep their entries.
    static Ids numbered(const char* prefix, int from, int to) {  // newest first: to .. from
        Ids ids;
        for (int i = to; i >= from; --i) ids.push_back(prefix + std::to_string(i));
        return ids;
    }
};

TEST_F(ZVLeadRecordsTest, AddingKeepsOrderSkipsDuplicatesAndDropsTheOldestAtFifty) {
    auto leads = ZVInventoryLeadsCollection::sharedInstance();
    // Fills the list exactly to its limit: VIN50 ends up in front, VIN1 at the back, and nothing
    // has been dropped yet.
    for (int i = 1; i <= 50; ++i) leads->addLeadForVin("VIN" + std::to_string(i));
    EXPECT_EQ(leads->vinsWithLeads(), numbered("VIN", 1, 50));
    EXPECT_EQ(stored("leadsByUser"), numbered("VIN", 1, 50));

    // Present but not first: nothing moves, nothing is written.
    defaults()->setObjectForKey(os::Value(os::Array{os::Value("marker")}), "leadsByUser");
    // An add that wrote anything would replace the marker with the whole list, so the marker's
    // survival proves that a duplicate skips the write.
    leads->addLeadForVin("VIN7");
    EXPECT_EQ(leads->vinsWithLeads(), numbered("VIN", 1, 50));
    EXPECT_EQ(stored("leadsByUser"), Ids{"marker"});

    // A new VIN writes the list from memory, not from the store, so the marker disappears. The
    // 51st entry pushes out the oldest, VIN1, and leaves VIN51 to VIN2.
    leads->addLeadForVin("VIN51");
    EXPECT_EQ(leads->vinsWithLeads(), numbered("VIN", 2, 51));
    EXPECT_EQ(stored("leadsByUser"), numbered("VIN", 2, 51));
    EXPECT_FALSE(leads->isLeadSubmittedForVin("VIN1"));

    // Exact comparison; the empty text is an ordinary entry.
    leads->addLeadForVin("vin51");
    // The two extra adds push out VIN2 and VIN3, so the size checked below is still 50.
    leads->addLeadForVin("");
    EXPECT_TRUE(leads->isLeadSubmittedForVin(""));
    EXPECT_TRUE(leads->isLeadSubmittedForVin("vin51"));
    EXPECT_FALSE(leads->isLeadSubmittedForVin("VIN51 "));
    EXPECT_EQ(leads->vinsWithLeads().size(), 50u);

    relaunch();
    // The right side is an optional, so this also fails if no array was stored at all.
    EXPECT_EQ(ZVInventoryLeadsCollection::sharedInstance()->vinsWithLeads(), stored("leadsByUser"));
    EXPECT_TRUE(ZVInventoryLeadsCollection::sharedInstance()->isLeadSubmittedForVin("vin51"));
}

TEST_F(ZVLeadRecordsTest, AnAlertIsRecordedOnlyForAnUnlockedDealer) {
    auto dealers = ZVUnlockedDealersCollection_C::sharedInstance();
    // Asked before the dealer is unlocked, so the call has to be ignored.
    dealers->registerUnlockedDealerAlert("1000101");
    EXPECT_FALSE(dealers->isDealerUnlockedAlertShown("1000101"));
    // No value at all, not an empty array: the refused alert did not even cause a write.
    EXPECT_FALSE(stored("unlockedDealersAlertShown"));

    dealers->addUnlockedDealer("1000101");
    dealers->registerUnlockedDealerAlert("1000101");
    EXPECT_TRUE(dealers->isDealerUnlocked("1000101"));
    EXPECT_TRUE(dealers->isDealerUnlockedAlertShown("1000101"));
    EXPECT_EQ(stored("unlockedDealersAlertShown"), Ids{"1000101"});

    // Pushed out by fifty newer dealers: locked again, its alert still recorded; unlocked again
    // it comes first without a second alert.
    for (int i = 1; i <= 50; ++i) dealers->addUnlockedDealer("D" + std::to_string(i));
    // D1 to D50 take up all 50 places. The alert list is kept apart from the unlock list and does
    // not shrink with it.
    EXPECT_FALSE(dealers->isDealerUnlocked("1000101"));
    EXPECT_TRUE(dealers->isDealerUnlockedAlertShown("1000101"));
    dealers->addUnlockedDealer("1000101");
    EXPECT_EQ(dealers->unlockedDealers().front(), "1000101");
    // The dealer already has an alert on record, so a second registration must not add another
    // entry.
    dealers->registerUnlockedDealerAlert("1000101");
    EXPECT_EQ(dealers->unlockedDealersAlerts(), Ids{"1000101"});

    relaunch();
    auto again = ZVUnlockedDealersCollection_C::sharedInstance();
    EXPECT_TRUE(again->isDealerUnlocked("1000101"));
    EXPECT_TRUE(again->isDealerUnlockedAlertShown("1000101"));
    // Adding 1000101 again pushed D1 out, so the stored list is back at the limit and not at 51.
    EXPECT_EQ(again->unlockedDealers().size(), 50u);
}

TEST_F(ZVLeadRecordsTest, DamagedStoredValuesLoseNoRecord) {
    // Three kinds of damage: a number among texts, a dictionary where an array belongs, and a bare
    // text where an array belongs.
    defaults()->setObjectForKey(os::Value(os::Array{os::Value("VIN-A"), os::Value(std::int64_t(7)), os::Value("VIN-B")}),
                                "leadsByUser");
    defaults()->setObjectForKey(os::Value(os::Dictionary{{"1000101", true}}), "unlockedDealers");
    defaults()->setObjectForKey(os::Value("1000101"), "unlockedDealersAlertShown");
    // The collections read the store when they are created, so the damaged values have to be in
    // place before the next sharedInstance().
    relaunch();

    // Texts among other elements are kept in order; the stored value stays until the next add.
    auto leads = ZVInventoryLeadsCollection::sharedInstance();
    EXPECT_EQ(leads->vinsWithLeads(), (Ids{"VIN-A", "VIN-B"}));
    // Reading dropped the 7 from memory but wrote nothing back, so all three elements are still
    // stored.
    EXPECT_EQ(defaults()->arrayForKey("leadsByUser")->size(), 3u);
    leads->addLeadForVin("VIN-C");
    // The first add stores the filtered list with the new VIN in front, and that is when the 7
    // leaves the store.
    EXPECT_EQ(stored("leadsByUser"), (Ids{"VIN-C", "VIN-A", "VIN-B"}));

    // Anything but an array reads as no record and is left as it is.
    auto dealers = ZVUnlockedDealersCollection_C::sharedInstance();
    EXPECT_TRUE(dealers->unlockedDealers().empty());
    EXPECT_TRUE(dealers->unlockedDealersAlerts().empty());
    EXPECT_TRUE(defaults()->dictionaryForKey("unlockedDealers"));
    EXPECT_EQ(defaults()->stringForKey("unlockedDealersAlertShown"), std::optional<std::string>("1000101"));
}

TEST_F(ZVLeadRecordsTest, SettersChangeMemoryOnlyUntilTheInstanceGoes) {
    auto leads = ZVInventoryLeadsCollection::sharedInstance();
    leads->addLeadForVin("VIN1");
    // Replaces the list in memory without writing, which is why the store still holds VIN1 two
    // lines down.
    leads->setVinsWithLeads({"X", "Y"});
    EXPECT_TRUE(leads->isLeadSubmittedForVin("X"));
    EXPECT_EQ(stored("leadsByUser"), Ids{"VIN1"});
    // The instance writes its list when it is destroyed. A reference still held here would keep it
    // alive through the reset, and X and Y would not reach the store.
    leads.reset();
    relaunch();
    EXPECT_EQ(stored("leadsByUser"), (Ids{"X", "Y"}));
}

TEST(ZVDealAnchorConfigurationServiceTest, OnlyTheListedMakesExactlyKeepTheirPricePlain) {
    auto service = ZVDealAnchorConfigurationService::sharedInstance();
    EXPECT_EQ(service->doNotCrossMakesList(), (Ids{"Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz"}));
    struct Case {
        // Optional because a listing may have no make; such a listing may have its price crossed
        // out.
        std::optional<std::string> make;
        bool cross;
    };
    for (const auto& c : std::vector<Case>{{"Acura", false},
                                           {"Audi", false},
                                           {"Infiniti", false},
                                           {"Lexus", false},
                                           {"Mercedes-Benz", false},
                                           {"Aurelia", true},
                                           {"audi", true},
                                           {"LEXUS", true},
                                           {"Mercedes Benz", true},
                                           {"Lexus ", true},
                                           {"", true},
                                           {std::nullopt, true}}) {
        EXPECT_EQ(service->isOKToCrossOutPriceForMake(c.make), c.cross) << c.make.value_or("(none)");
    }
    // A separate object, so that emptying its list does not change the shared service for other
    // tests.
    ZVDealAnchorConfigurationService own;
    own.setDoNotCrossMakesList({});
    EXPECT_TRUE(own.isOKToCrossOutPriceForMake(std::string("Audi")));
    // Puts the built-in makes back in place of the emptied list, so Audi is excluded again.
    own.populateDoNotCrossMakesList();
    EXPECT_FALSE(own.isOKToCrossOutPriceForMake(std::string("Audi")));
}

}  // namespace
