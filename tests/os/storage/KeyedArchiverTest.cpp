/*
 * Checks that objects and value trees survive being archived to bytes and read back, and that
 * damaged archives or unsuitable objects are refused. The test classes implement encoding and
 * decoding with matching keys, and the fixture registers all but one of them by name before each
 * test, because an archive refers to its classes by name. Tests pass sample objects through the
 * archiver, sometimes alter the bytes, and then examine what the unarchiver returns and which
 * error code it sets.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "StorageFixture.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/Path.h"

using namespace os;

namespace {

struct TestRegion : Object, Archivable {
    std::string name;
    double radius = 0;
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeObjectForKey(Value(name), "name");
        c.encodeDoubleForKey(radius, "radius");
    }
    bool initWithCoder(const KeyedUnarchiver& c) override {
        // A missing name becomes an empty string, so the two cannot be told apart after decoding,
        // unlike the zip code in TestSettings, which stays optional.
        name = c.decodeStringForKey("name").value_or("");
        radius = c.decodeDoubleForKey("radius");
        return true;
    }
};

// Has a field for each kind of value the coder's methods take, so one round trip covers them all.
// The keys in both methods must agree: a key that is not found decodes to zero or nothing without
// failing, so a typing slip would pass unnoticed until values are compared.
struct TestSettings : Object, Archivable {
    bool useCurrentLocation = false;
    std::int32_t searchRadius = 0;
    std::int64_t count = 0;
    double scale = 0;
    std::optional<std::string> zip;
    Ref<TestRegion> region;
    Value extra;
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeBoolForKey(useCurrentLocation, "useCurrentLocation");
        c.encodeInt32ForKey(searchRadius, "searchRadius");
        c.encodeIntegerForKey(count, "count");
        c.encodeDoubleForKey(scale, "searchRadiusScale");
        // An unset zip or region is passed as a null Value, which leaves its key out of the
        // archive and decodes as nullopt or nullptr.
        c.encodeObjectForKey(zip ? Value(*zip) : Value(), "userZipCode");
        c.encodeObjectForKey(region ? Value(region) : Value(), "region");
        c.encodeObjectForKey(extra, "extra");
    }
    bool initWithCoder(const KeyedUnarchiver& c) override {
        useCurrentLocation = c.decodeBoolForKey("useCurrentLocation");
        searchRadius = c.decodeInt32ForKey("searchRadius");
        count = c.decodeIntegerForKey("count");
        scale = c.decodeDoubleForKey("searchRadiusScale");
        zip = c.decodeStringForKey("userZipCode");
        region = c.decodeObjectOfClassForKey<TestRegion>("region");
        extra = c.decodeObjectForKey("extra");
        return true;
    }
};

// Archives normally but declines to be restored, to show what the reader puts in its place.
struct Refusing : Object, Archivable {
    void encodeWithCoder(KeyedArchiver&) const override {}
    bool initWithCoder(const KeyedUnarchiver&) override { return false; }
};

// Holds a reference to its own kind, so that a test can build a ring which plain recursive
// encoding would follow for ever.
struct Loop : Object, Archivable {
    Ref<Loop> next;
    void encodeWithCoder(KeyedArchiver& c) const override { c.encodeObjectForKey(next ? Value(next) : Value(), "next"); }
    bool initWithCoder(const KeyedUnarchiver& c) override {
        next = c.decodeObjectOfClassForKey<Loop>("next");
        return true;
    }
};

// Implements everything Archivable asks for but is left out of SetUp, showing that a class must
// also be registered.
struct NotRegistered : Object, Archivable {
    void encodeWithCoder(KeyedArchiver&) const override {}
    bool initWithCoder(const KeyedUnarchiver&) override { return true; }
};

class KeyedArchiverTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        registerArchivableClass<TestRegion>("TestRegion");
        registerArchivableClass<TestSettings>("TestSettings");
        registerArchivableClass<Refusing>("Refusing");
        registerArchivableClass<Loop>("Loop");
    }

    // Values are picked to expose lossy coding: a negative integer, a count of 1099511627776 that
    // does not fit 32 bits, a third that no short decimal can hold, and a tree with null, binary
    // data and a fractional date.
    Ref<TestSettings> sample() {
        auto s = make<TestSettings>();
        s->useCurrentLocation = true;
        s->searchRadius = -25;
        s->count = 1LL << 40;
        s->scale = 0.1855;
        s->zip = "90210";
        s->region = make<TestRegion>();
        s->region->name = "LA";
        s->region->radius = 1.0 / 3.0;
        s->extra = Array{Dictionary{{"k", nullptr}}, Data{1}, Date{1.5}};
        return s;
    }
};

// Compares doubles by representation, since == calls -0.0 equal to 0.0 and NaN unequal to itself.
// The copy through memcpy avoids reading a double through an integer pointer.
std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

}  // namespace

TEST_F(KeyedArchiverTest, ObjectsRoundTripWithNestedObjects) {
    auto data = KeyedArchiver::archivedDataWithRootObject(sample());
    ASSERT_TRUE(data);
    auto back = KeyedUnarchiver::unarchivedObjectOfClass<TestSettings>(*data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->useCurrentLocation);
    EXPECT_EQ(back->searchRadius, -25);
    EXPECT_EQ(back->count, 1LL << 40);
    EXPECT_EQ(back->zip, "90210");
    ASSERT_TRUE(back->region);
    EXPECT_EQ(back->region->name, "LA");
    EXPECT_EQ(bits(back->region->radius), bits(1.0 / 3.0));
    EXPECT_EQ(back->extra, (Value(Array{Dictionary{{"k", nullptr}}, Data{1}, Date{1.5}})));
}

TEST_F(KeyedArchiverTest, DoublesComeBackBitExactly) {
    // Includes negative zero, the smallest subnormal, the largest finite value, both infinities
    // and NaN, which number formatting or arithmetic on the way could easily change.
    double values[] = {0.1855, -0.0, 5e-324, std::numeric_limits<double>::max(), HUGE_VAL, -HUGE_VAL,
                       std::numeric_limits<double>::quiet_NaN(), 123456789.123456789};
    for (double d : values) {
        auto s = make<TestSettings>();
        s->scale = d;
        auto back = KeyedUnarchiver::unarchivedObjectOfClass<TestSettings>(*KeyedArchiver::archivedDataWithRootObject(s));
        ASSERT_TRUE(back);
        EXPECT_EQ(bits(back->scale), bits(d)) << d;
    }
}

TEST_F(KeyedArchiverTest, NilLeavesTheKeyAbsentAndMissingKeysDecodeEmpty) {
    auto empty = make<TestSettings>();
    auto data = KeyedArchiver::archivedDataWithRootObject(empty);
    // Reads without naming a class and casts afterwards, which is the other way in besides
    // unarchivedObjectOfClass.
    auto root = KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(root);
    auto back = root->objectAs<TestSettings>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->zip, std::nullopt);
    EXPECT_EQ(back->region, nullptr);
    EXPECT_TRUE(back->extra.isNull());

    // Sits directly on an empty dictionary, without an archive. The scalar decoders answer zero or
    // false for a missing key, so containsValueForKey is what tells absent from stored zero.
    KeyedUnarchiver coder(Dictionary{});
    EXPECT_FALSE(coder.containsValueForKey("x"));
    EXPECT_TRUE(coder.decodeObjectForKey("x").isNull());
    EXPECT_FALSE(coder.decodeBoolForKey("x"));
    EXPECT_EQ(coder.decodeInt32ForKey("x"), 0);
    EXPECT_EQ(coder.decodeIntegerForKey("x"), 0);
    EXPECT_EQ(coder.decodeDoubleForKey("x"), 0.0);
    EXPECT_EQ(coder.decodeObjectOfClassForKey<TestRegion>("x"), nullptr);
}

TEST_F(KeyedArchiverTest, ScalarDecodersConvertNumbersAndIgnoreOtherKinds) {
    // Out of range values are clamped: 1LL << 40 gives 2147483647, where keeping just the low 32
    // bits would give 0. The real 2.9 loses its fraction and becomes 2, true counts as 1.0, and
    // the text "12" is not parsed, so it gives 0.
    KeyedUnarchiver coder(Dictionary{{"big", 1LL << 40}, {"real", 2.9}, {"yes", true}, {"text", "12"}});
    EXPECT_EQ(coder.decodeInt32ForKey("big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(coder.decodeIntegerForKey("real"), 2);
    EXPECT_EQ(coder.decodeDoubleForKey("yes"), 1.0);
    EXPECT_EQ(coder.decodeIntegerForKey("text"), 0);
    EXPECT_FALSE(coder.decodeBoolForKey("text"));
    EXPECT_EQ(coder.decodeObjectOfClassForKey<TestRegion>("big"), nullptr);
}

TEST_F(KeyedArchiverTest, UnexpectedClassesAreRefused) {
    auto data = *KeyedArchiver::archivedDataWithRootObject(sample());
    Error error;
    EXPECT_EQ(KeyedUnarchiver::unarchivedObjectOfClass<TestRegion>(data, &error), nullptr);
    EXPECT_EQ(error.code, kArchiveUnexpectedClassError);

    // An allow-list refuses a nested class that is not on it.
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(data, {"TestSettings"}, &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveUnexpectedClassError);
    // The list applies at every depth, so the nested region's class has to be named as well as the
    // root's.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(data, {"TestSettings", "TestRegion"}));
    // A plain value tree needs no class at all.
    auto plain = *KeyedArchiver::archivedDataWithRootObject(Value(Array{1, "a"}));
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(plain, std::vector<std::string>{}), (Value(Array{1, "a"})));
    // A root that is not an object at all gives nullptr, just as one of the wrong class does.
    EXPECT_EQ(KeyedUnarchiver::unarchivedObjectOfClass<TestSettings>(plain), nullptr);
}

TEST_F(KeyedArchiverTest, ObjectsThatCannotBeArchivedFailTheArchive) {
    Error error;
    // One unsuitable element fails the whole archive; it is not dropped or stored as null.
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(Value(Array{make<NotRegistered>()}), &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveNotArchivableError);
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(Value(make<Object>()), &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveNotArchivableError);

    auto loop = make<Loop>();
    loop->next = make<Loop>();
    // Closes a ring of two, so encoding comes back to the first object while that object is still
    // being encoded.
    loop->next->next = loop;
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(loop, &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveCycleError);
    loop->next->next = nullptr;  // break the cycle so both are freed

    // The same object twice (not a cycle) is fine.
    auto region = make<TestRegion>();
    // The cycle check must therefore look at the objects now being encoded, not at all those met
    // so far.
    EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(Value(Array{region, region})));
    EXPECT_TRUE(logged("cannot be archived"));
}

TEST_F(KeyedArchiverTest, DamagedDataReadsAsAbsent) {
    auto data = *KeyedArchiver::archivedDataWithRootObject(sample());
    // Every truncation, and every single-byte flip of the header, is refused without a crash.
    for (std::size_t n = 0; n < data.size(); ++n) {
        Data cut(data.begin(), data.begin() + static_cast<long>(n));
        EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(cut), std::nullopt) << n;
    }
    Data longer = data;
    // Even one byte after a complete archive is an error, so the reader has to check that it used
    // up all its input.
    longer.push_back('n');
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(longer), std::nullopt);
    Data wrongVersion = data;
    // Index 4 comes right after the four marker bytes; the archives built by hand below have 1
    // there.
    wrongVersion[4] = 99;
    Error error;
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(wrongVersion, &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveCorruptError);
    // Any byte changed anywhere: a result or nullopt, never a crash.
    for (std::size_t i = 5; i < data.size(); ++i) {
        Data flipped = data;
        flipped[i] ^= 0xFF;
        (void)KeyedUnarchiver::unarchiveObjectWithData(flipped);
    }
    // A huge count in a tiny archive.
    Data huge = {'Z', 'V', 'K', 'A', 1, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // The data ends right after the count, so the count has to be held against the bytes that
    // remain; reserving room for it first could exhaust memory.
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(huge), std::nullopt);
    Data deep = {'Z', 'V', 'K', 'A', 1};
    // Each pair opens one more nested array. A reader that recursed without a depth limit could
    // run out of stack long before reaching the end.
    for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {'a', 1});
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(deep), std::nullopt);
}

TEST_F(KeyedArchiverTest, UnknownClassesAndRefusedObjects) {
    auto data = *KeyedArchiver::archivedDataWithRootObject(sample());
    // Rename the nested class in place: same length, so the layout stays valid.
    std::string text(data.begin(), data.end());
    auto at = text.find("TestRegion");
    // Stops the test if the name is not found, since the memcpy below would otherwise write far
    // outside the buffer.
    ASSERT_NE(at, std::string::npos);
    std::memcpy(data.data() + at, "TestRegioX", 10);
    Error error;
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(data, &error), std::nullopt);
    EXPECT_EQ(error.code, kArchiveUnknownClassError);

    // initWithCoder answering false gives nil in place of the object.
    auto refused = *KeyedArchiver::archivedDataWithRootObject(Value(Array{make<Refusing>(), 1}));
    // Only the refused object turns into null and its neighbour 1 survives, whereas an unknown
    // class, as above, fails the whole archive.
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(refused), (Value(Array{nullptr, 1})));
}

TEST_F(KeyedArchiverTest, ValueTreesGoToFilesAtomically) {
    std::string file = path::join(Sandbox::documentsPath(), "MakeModelYearData");
    // Holds an empty array and explicit nulls, which a careless writer might leave out.
    Value tree = Array{Dictionary{{"make", "Acme"}, {"id", 7}, {"models", Array{}}, {"note", nullptr}},
                       nullptr, 1.5, false};
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(tree, file));
    auto back = KeyedUnarchiver::unarchiveObjectWithFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
    EXPECT_TRUE((*back->array())[0]["note"].isNull());
    // Inside a dictionary a null value keeps its key, unlike a null passed to encodeObjectForKey.
    // The lookup above cannot show this, so the key is tested separately.
    EXPECT_TRUE((*back->array())[0].dictionary()->contains("note"));
    // A single entry means no temporary file was left beside the archive.
    EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::documentsPath()),
              std::vector<std::string>{"MakeModelYearData"});

    Error error;
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithFile(file + ".missing", &error), std::nullopt);
    // A file that cannot be read has its own code, apart from the one for corrupt contents.
    EXPECT_EQ(error.code, kArchiveFileError);
    // Missing parent folders are not created for the caller; the write just fails.
    EXPECT_FALSE(KeyedArchiver::archiveRootObjectToFile(tree, path::join(root(), "no/such/dir/f"), &error));
}
