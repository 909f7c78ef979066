/*
 * Checks how a media item turns image paths into width-sorted renditions and picks one for a
 * display size, then how the assembler reads a mixed JSON list into a vehicle's media rolls and
 * writes it back. The first two tests work on bare media objects; the last sends one list through
 * reading, the vehicle, writing and the photo-only path, so its later expectations depend on the
 * state left by the earlier steps.
 */
#include <gtest/gtest.h>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "os/device/Device.h"
#include "os/json/JSONReader.h"

namespace {

// Unwraps the reader's result at once, so the text passed in has to parse.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

TEST(ZVVehicleMediaTest, RenditionsFromListsAndFromPaths) {
    auto media = ZVVehicleMedia::vehicleMedia();
    // Path and width are matched by position. "E" is no number and 9999 is not an accepted width,
    // so both go together with their paths, and 350 and 1280 remain.
    media->addPathAndWidths({"a_E.jpg", "a_350.jpg", "a_1280.jpg", "a_9999.jpg"},
                            {std::string("E"), std::string("350"), std::string("1280"), std::string("9999")});
    EXPECT_EQ(media->assetWidths(), (std::vector<long>{350, 1280}));
    EXPECT_EQ(media->assetPaths(), (std::vector<std::string>{"a_350.jpg", "a_1280.jpg"}));
    // Lists of different lengths pair only the positions both have.
    media->addPathAndWidths({"b_150.jpg"}, {std::string("150"), std::string("300")});
    // The second call replaces the renditions of the first instead of adding to them. The width
    // 300 has no path at its position and is dropped.
    EXPECT_EQ(media->assetPaths(), (std::vector<std::string>{"b_150.jpg"}));

    // Here the width comes from the file name and the result is sorted by it, so 150 precedes 600
    // although it was given second. The names ending in 9999 and 300x189 yield no rendition.
    media->addPaths({"x/b_600.jpg", "x/b_150.jpg", "x/b_9999.jpg", "x/b_300x189.jpg"});
    EXPECT_EQ(media->assetWidths(), (std::vector<long>{150, 600}));
    EXPECT_EQ(media->assetPaths(), (std::vector<std::string>{"x/b_150.jpg", "x/b_600.jpg"}));
}

TEST(ZVVehicleMediaTest, BestRenditionForAWidth) {
    auto media = ZVVehicleMedia::vehicleMedia();
    media->addPaths({"c_150.jpg", "c_300.jpg", "c_600.jpg", "c_1280.jpg"});
    os::Device::currentDevice()->setScreenScale(2);
    // Widths are multiplied by the screen scale of 2 before the search: 150 needs 300 and matches
    // exactly, 250 needs 500 and takes the next larger, 600. With the retina flag 100 goes past
    // c_300 to c_600. 2000 needs 4000, which nothing reaches, so the largest is used.
    struct Case { double width; bool retina; const char* path; } cases[] = {
        {150, false, "c_300.jpg"}, {250, false, "c_600.jpg"}, {100, true, "c_600.jpg"}, {2000, false, "c_1280.jpg"}};
    for (const auto& c : cases) EXPECT_EQ(media->pathForSizeRetina(c.width, c.retina), std::optional<std::string>(c.path));
    EXPECT_EQ(media->thumbnailPath(), std::optional<std::string>("c_600.jpg"));
    EXPECT_EQ(media->enlargedPath(), std::optional<std::string>("c_1280.jpg"));
    EXPECT_EQ(media->pathWithSuffix("_300"), std::optional<std::string>("c_300.jpg"));
    EXPECT_EQ(media->pathForExtension("png"), std::nullopt);
    EXPECT_FALSE(ZVVehicleMedia::vehicleMedia()->thumbnailPath());
}

TEST(ZVVehicleMediaTest, ListReadingWritingAndSwatches) {
    auto list = json(R"([
      {"id":"p1","type":"PHOTOS","captionTranscript":"","displayTitle":"Front","photoSrcs":["f_150.jpg","f_600.jpg"],
       "authorNames":["A. Lens","B. Shutter"],"vdpOrder":"3"},
      {"id":"v1","type":"video","brightcoveVideoId":"","videoUrl":"http://example.test/v.mp4"},
      {"id":"v2","type":"VIDEO","brightcoveVideoId":"bc7","videoUrl":"http://example.test/w.mp4"},
      {"id":"s1","type":"spin"},{"id":"pa","type":"Pano"},{"id":"q","type":"hologram"},
      {"id":"c2","type":"COLOR","captionTranscript":"Red Shown"},
      {"id":"c1","type":"COLOR","captionTranscript":"Red"},
      {"id":"c3","type":"COLOR","captionTranscript":"blue"},
      12, null])");
    // The types are matched without regard to case, and the entries 12 and null are skipped
    // because they are not objects.
    auto vehicle = ZVVehicle::vehicle();
    auto a = ZVVehicleMediaAssembler::sharedInstance();
    a->updateVehicleWithMediaList(*vehicle, &list);
    auto media = vehicle->mediaList();
    ASSERT_TRUE(media);
    EXPECT_EQ(media->parentVehicle(), vehicle);
    // The photo roll holds p1, v1, v2 and the unknown "hologram"; spin and pano have rolls of
    // their own.
    EXPECT_EQ(media->photoRoll().size(), 4u);
    EXPECT_EQ(media->exteriorColors().size(), 2u);  // "Red" equals "Red Shown" without " Shown"
    // Colors are sorted by caption ignoring case, which puts "blue" before "Red".
    EXPECT_EQ(media->exteriorColors()[0]->caption(), std::optional<std::string>("blue"));
    // Colors are left out of this total: 4 in the photo roll, 1 spin and 1 pano make 6, while
    // allMedia adds the 2 colors for 8.
    EXPECT_EQ(media->totalCount(), 6);
    EXPECT_EQ(media->allMedia().size(), 8u);
    auto front = media->photoRoll()[0];
    // The empty captionTranscript gives way to displayTitle.
    EXPECT_EQ(front->caption(), std::optional<std::string>("Front"));
    EXPECT_EQ(front->order(), 0);  // a text is no order
    EXPECT_EQ(front->authorNameString(), "A. Lens, B. Shutter");
    EXPECT_EQ(front->parent(), media);
    // An empty brightcoveVideoId means no video, and the item then hides its videoUrl too; v2
    // differs in having an id.
    EXPECT_FALSE(media->photoRoll()[1]->isVideo());
    EXPECT_FALSE(media->photoRoll()[1]->videoURL());
    EXPECT_TRUE(media->photoRoll()[2]->isVideo());
    EXPECT_TRUE(media->photoRoll()[2]->videoURL());
    EXPECT_EQ(media->photoRoll()[3]->type(), 1);
    EXPECT_TRUE(media->spinRoll()[0]->isSpin());
    EXPECT_TRUE(media->panoRoll()[0]->isPano());

    auto written = a->writeVehicleMediaList(media);
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(written[0]["photoSizes"], json("[150,600]"));
    EXPECT_EQ(written[1]["photoSrcs"], json("[]"));
    EXPECT_EQ(*written[3]["type"].text(), "VIDEO");

    os::Ref<ZVVehicleMediaList> photos;
    a->updatePhotoListWithMediaList(photos, &list);
    ASSERT_TRUE(photos);
    EXPECT_EQ(photos->totalCount(), 1);  // only items with a rendition
    // Neither null nor a JSON object is a list, so both calls leave the vehicle's earlier media in
    // place instead of emptying it.
    a->updateVehicleWithMediaList(*vehicle, nullptr);
    os::Value object = json("{}");
    a->updateVehicleWithMediaList(*vehicle, &object);
    EXPECT_EQ(vehicle->mediaList()->totalCount(), 6);
}

}  // namespace
