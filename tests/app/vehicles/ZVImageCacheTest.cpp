// The two-level image cache: both bounds and recency orders, PNG files under Caches/image-store,
// keys kept inside the folder, the factory's registry and the restored index.
#include "app/vehicles/images/ZVImageCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/ZCDocumentStore.h"
#include "app/vehicles/images/ZVImageCacheAssembler.h"
#include "app/vehicles/images/ZVImageCacheFactory.h"
#include "os/base/Exception.h"
#include "os/gfx/Color.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

namespace fs = std::filesystem;

// What the picture shows does not matter; its width of 4 lets the lookup test recognise it after a
// trip through a file.
os::Ref<os::Image> picture() { return os::Image::filled({4, 3}, os::Color::gray()); }

// A refused key has no path, so it counts as having no file instead of failing here.
bool hasFile(const ZVImageCache& cache, const std::string& key) {
    auto path = cache.imageKeyToFilePath(key);
    return path && fs::exists(*path);
}

TEST(ZVImageCacheTest, TheDiskLevelKeepsBelowItsBoundAndDeletesTheOldestFile) {
    auto cache = ZVImageCache::imageCacheWithSizeAndName(3, "bounded");
    // The level stays strictly below its bound of 3: a and b fit, and adding c makes three, so a,
    // the oldest, goes and two remain.
    for (const char* key : {"a", "b", "c"}) cache->addImageToCacheWithKeyInMemory(picture(), key, false);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Files are written and deleted on the cache's queue, so the file checks below are only
    // meaningful once it has drained.
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(cache->cachedIds(), (std::vector<std::string>{"c", "b"}));
    EXPECT_FALSE(cache->isCached("a"));
    EXPECT_FALSE(hasFile(*cache, "a"));
    EXPECT_TRUE(hasFile(*cache, "c"));
    EXPECT_EQ(cache->basePath(), os::Sandbox::cachesPath() + "/image-store/bounded");

    // An indexed key again: no new file, no recency change.
    fs::remove(*cache->imageKeyToFilePath("b"));
    cache->addImageToCacheWithKeyInMemory(picture(), "b", true);
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
    // The file was removed behind the cache's back, so a second write would have brought it back.
    // Its absence shows that the index alone decides whether a key is written.
    EXPECT_FALSE(hasFile(*cache, "b"));
    EXPECT_EQ(cache->cachedIds(), (std::vector<std::string>{"c", "b"}));
    // The memory flag was true this time, yet the image did not enter the memory level.
    EXPECT_FALSE(cache->isInMemory("b"));
}

TEST(ZVImageCacheTest, TheMemoryLevelKeepsTheHundredMostRecent) {
    auto cache = ZVImageCache::imageCacheWithSizeAndName(1000, "memory");
    auto image = picture();
    // This adds 101 images, k0 to k100, one more than memory holds, so k0 drops out and k1 is the
    // oldest left. The disk bound of 1000 is far enough away to play no part.
    for (int i = 0; i <= 100; ++i) cache->addImageToCacheWithKeyInMemory(image, "k" + std::to_string(i), true);
    auto order = cache->cachedImagesOrder();
    ASSERT_EQ(order.size(), 100u);
    EXPECT_EQ(order.front(), "k100");
    EXPECT_FALSE(cache->isInMemory("k0"));
    EXPECT_TRUE(cache->isInMemory("k1"));
    // Lets the queued file work finish, so that it does not run on into a later test.
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
}

TEST(ZVImageCacheTest, ALookupFromDiskComesFirstInBothOrdersShortlyAfter) {
    auto cache = ZVImageCache::imageCacheWithSizeAndName(10, "lookup");
    // "old" goes to disk only and "new" to memory as well, so "new" leads both orders and "old"
    // has to be read from its file. The wait below makes sure that file exists before the lookup.
    cache->addImageToCacheWithKeyInMemory(picture(), "old", false);
    cache->addImageToCacheWithKeyInMemory(picture(), "new", true);
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
    auto found = cache->cachedImageWithKeyInMemory("old", true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelWidth(), picture()->pixelWidth());
    // The lookup returns before the orders are updated. An empty block run synchronously on the
    // read queue returns after the update queued ahead of it.
    cache->readQueue()->sync([] {});
    EXPECT_EQ(cache->cachedIds().front(), "old");
    EXPECT_EQ(cache->cachedImagesOrder().front(), "old");
    EXPECT_FALSE(cache->cachedImageWithKey("never"));
}

TEST(ZVImageCacheTest, KeysMapToFilesInsideTheFolderOrAreRefused) {
    auto cache = ZVImageCache::imageCacheWithSizeAndName(10, "paths");
    const std::string base = cache->basePath();
    struct Case {
        std::string key;
        std::optional<std::string> path;
    };
    // The scheme is cut in either case down to its colon, "?", "&" and "=" turn into "_", and %20
    // becomes a space. Dot components are judged after decoding, so "%2e%2e" is refused just like
    // ".."; a single "." is refused too.
    const Case cases[] = {
        {"http://img.example.test/a.jpg?x=1&y=2", base + "/:img.example.test/a.jpg_x_1_y_2"},
        {"HTTPS://img.example.test/b%20c.png", base + "/:img.example.test/b c.png"},
        {"plain", base + "/plain"},
        {"../outside", std::nullopt},
        {"/a/%2e%2e/%2E%2E/outside", std::nullopt},
        {"http://img/./x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(cache->imageKeyToFilePath(c.key), c.path);
    }
    // A refused key writes, reads and deletes nothing.
    fs::create_directories(fs::path(base).parent_path());
    // The file lies exactly where "../outside" would lead from the cache's folder, so a write or a
    // delete that followed the key would hit it.
    std::string victim = fs::path(base).parent_path().string() + "/outside";
    { std::ofstream(victim) << "keep"; }
    cache->addImageToCacheWithKeyInMemory(picture(), "../outside", false);
    cache->deleteImageWithKey("../outside");
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_FALSE(cache->imageFromDisk("../outside"));
}

// A stored name is a path component too: one that could leave image-store keeps the cache in memory.
TEST(ZVImageCacheTest, ANameThatIsNoSafeFolderNameKeepsTheCacheInMemory) {
    const std::string store = os::Sandbox::cachesPath() + "/image-store";
    // The length 3 keeps the zero byte inside the last name; built from the literal alone, the
    // string would end after "x".
    for (const std::string& name : {std::string("../escape"), std::string(".."), std::string("."), std::string("a/b"),
                                   std::string(""), std::string("x\0y", 3)}) {
        SCOPED_TRACE(name);
        auto cache = ZVImageCacheAssembler::sharedInstance()->createImageCache(
            os::Dictionary{{"name", name}, {"size", 10}});
        // The key itself is harmless; it has no path because the cache has no folder.
        EXPECT_EQ(cache->imageKeyToFilePath("plain"), std::nullopt);
        cache->addImageToCacheWithKeyInMemory(picture(), "plain", true);
        cache->operationQueue()->waitUntilAllOperationsAreFinished();
        EXPECT_TRUE(cache->cachedImageWithKeyInMemory("plain", true));
        // These are the places the bad names would lead to: "../escape" to a folder beside
        // image-store, "." and the empty name to image-store itself, ".." to the Caches folder.
        EXPECT_FALSE(fs::exists(os::Sandbox::cachesPath() + "/escape"));
        EXPECT_FALSE(fs::exists(store + "/plain"));
        EXPECT_FALSE(fs::exists(os::Sandbox::cachesPath() + "/plain"));
    }
}

TEST(ZVImageCacheTest, TheFactoryHandsOutOneCachePerNameAndRestoresTheIndex) {
    auto first = ZVImageCacheFactory::defaultImageCache();
    EXPECT_EQ(first->cacheSize(), 250);
    // The name alone picks the cache: the 5 is ignored, and the existing cache with its bound of
    // 250 comes back.
    EXPECT_EQ(ZVImageCacheFactory::imageIndexWithSizeAndName(5, "DefaultImageCache"), first);

    auto store = ZCDocumentStore::temporaryDefaultDocumentStore();
    // The document has to be stored before the factory is first asked for this name, since that
    // request is what reads it. Its size of 10 then wins over the 99 passed in.
    store->persistDictionaryWithId(os::Dictionary{{"name", "restored"}, {"cachedIds", os::Array{"k1", "k2", "k3"}}, {"size", 10}},
                                   ZVImageCache::documentIdForName("restored"));
    auto restored = ZVImageCacheFactory::imageIndexWithSizeAndName(99, "restored");
    EXPECT_EQ(restored->cacheSize(), 10);
    EXPECT_EQ(restored->cachedIds(), (std::vector<std::string>{"k3", "k2", "k1"}));
    auto document = ZVImageCacheAssembler::sharedInstance()->writeImageCache(*restored);
    EXPECT_EQ(document.get("cachedIds"), os::Value(os::Array{"k3", "k2", "k1"}));

    // Wrong kinds read as absent: no name, size 0, every key evicted again at once.
    auto odd = ZVImageCacheAssembler::sharedInstance()->createImageCache(
        os::Dictionary{{"name", 7}, {"size", "ten"}, {"cachedIds", os::Array{"k1", 3}}});
    EXPECT_FALSE(odd->name());
    EXPECT_TRUE(odd->cachedIds().empty());
    odd->operationQueue()->waitUntilAllOperationsAreFinished();
}

TEST(ZVImageCacheTest, NoCachesFolderIsAnError) {
    // This switch is global to the process, so it must be turned back at the end or later tests
    // would find no Caches folder.
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Caches, true);
    try {
        ZVImageCache::imageCacheWithSizeAndName(3, "nowhere");
        // Records the failure without leaving the test, so the folder is still restored below.
        ADD_FAILURE() << "expected an exception";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), "IllegalArgumentException");
        EXPECT_EQ(e.reason(), "No path found for file storage");
    }
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Caches, false);
}

}  // namespace
