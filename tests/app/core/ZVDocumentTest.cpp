/*
 * Exercises the document base class through two small subclasses, one without contents and one
 * that stores a dictionary as JSON. Saving asks the subclass for bytes through contentsForType,
 * and opening hands the file's bytes to loadFromContents. The base contentsForType returns nothing
 * but stamps the save time, so an override calls it first. A document not yet stamped takes its
 * time from the file's modification date.
 */
#include "app/core/ZVDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

// Test subclasses: one that keeps the base's file name, one shaped like the base facets.
class ZVDocumentTestPlain : public ZVDocument {
public:
    using ZVDocument::ZVDocument;
};

class ZVDocumentTestFacets : public ZVDocument {
public:
    using ZVDocument::ZVDocument;
    std::string fileName() const override { return kBaseFacetsFileName; }

    std::optional<os::Data> contentsForType(const std::string& type, os::Error* error) override {
        // Called for its side effect, the stamp on the time last saved; the empty result is
        // dropped.
        ZVDocument::contentsForType(type, error);
        // Without facets there are no contents, so nothing is offered for saving, not even an
        // empty object.
        if (facets.empty()) return std::nullopt;
        auto text = os::JSONWriter::write(facets, {.pretty = true});
        if (!text) return std::nullopt;
        return os::Data(text.value().begin(), text.value().end());
    }
    // An empty file loads successfully and leaves the facets as they are. Broken JSON, or JSON
    // whose top level is not a dictionary, is refused before the facets are touched.
    bool loadFromContents(const os::Data& contents, const std::string&, os::Error*) override {
        if (contents.empty()) return true;
        auto json = os::JSONReader::read(contents);
        if (!json || !json.value().isDictionary()) return false;
        facets = *json.value().dictionary();
        return true;
    }

    os::Dictionary facets;
};

TEST(ZVDocument, FileNamesAndLegacyPath) {
    auto plain = os::make<ZVDocumentTestPlain>(ZVDocument::documentsPathForFileName("x"));
    // Without an override the file name is the class's own name, whatever path the document was
    // made with.
    EXPECT_EQ(plain->fileName(), "ZVDocumentTestPlain");

    auto facets = os::make<ZVDocumentTestFacets>(ZVDocument::documentsPathForFileName(ZVDocument::kBaseFacetsFileName));
    // The legacy path has the same file name but lies in the caches folder, while the current path
    // lies in the documents folder.
    EXPECT_EQ(facets->legacyPath(), os::Sandbox::cachesPath() + "/BaseFacets.json");
    EXPECT_EQ(facets->path(), os::Sandbox::documentsPath() + "/BaseFacets.json");
}

TEST(ZVDocument, BaseContentsAreNoneAndStampTheSave) {
    auto doc = os::make<ZVDocumentTestPlain>(ZVDocument::documentsPathForFileName("Plain.json"));
    EXPECT_FALSE(doc->timeLastSaved());  // no file yet

    // Moves the clock on by ten seconds. With a tolerance of one second below, a stamp taken at
    // construction would fail.
    os::testing::advance(10);
    EXPECT_FALSE(doc->contentsForType("json", nullptr));
    ASSERT_TRUE(doc->timeLastSaved());
    EXPECT_NEAR(doc->timeLastSaved()->secondsSince1970, os::Clock::now(), 1.0);

    // Saving the base fails for want of contents and writes nothing.
    bool saved = true;
    // The flag starts as true, so the check passes only if the callback runs and reports failure.
    doc->saveForCreating([&](bool ok) { saved = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(doc->path()));
}

TEST(ZVDocument, UnsetTimeIsTheFileDateReadOnce) {
    std::string path = ZVDocument::documentsPathForFileName("Dated.json");
    std::ofstream(path) << "{}";
    // An hour back, so the file's date cannot be mistaken for the current time.
    os::Date then{os::Clock::now() - 3600};
    ASSERT_TRUE(os::FileManager::defaultManager()->setModificationDate(path, then));

    auto doc = os::make<ZVDocumentTestPlain>(path);
    EXPECT_EQ(doc->timeLastSaved(), then);
    // Changes the file's date after the first read. The document must go on giving the date it
    // remembered.
    os::FileManager::defaultManager()->setModificationDate(path, os::Date{os::Clock::now()});
    EXPECT_EQ(doc->timeLastSaved(), then);
}

TEST(ZVDocument, SubclassSavesAndReopensAfterARelaunch) {
    std::string path = ZVDocument::documentsPathForFileName(ZVDocument::kBaseFacetsFileName);
    {
        auto doc = os::make<ZVDocumentTestFacets>(path);
        doc->facets = os::Dictionary{{"makes", os::Array{"Aurelia", "Brenholt"}}};
        bool saved = false;
        doc->saveForCreating([&](bool ok) { saved = ok; });
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(saved);
        EXPECT_NEAR(doc->timeLastSaved()->secondsSince1970, os::Clock::now(), 1.0);
    }
    // A second document on the same path plays the part of the relaunched app; its facets start
    // empty and can come only from the file.
    auto reopened = os::make<ZVDocumentTestFacets>(path);
    bool opened = false;
    reopened->openWithCompletion([&](bool ok) { opened = ok; });
    // The completion writes to a local flag by reference, so it has to have run before the test
    // goes on.
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(opened);
    EXPECT_EQ(reopened->facets.get("makes"), (os::Array{"Aurelia", "Brenholt"}));
}
