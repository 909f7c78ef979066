/*
 * Feeds small JSON texts to the photo, video and pano assets and checks what they make of them:
 * renditions, sort order, captions and class numbers. Each asset is complete once constructed, so
 * the tests only build and query.
 */
#include <gtest/gtest.h>

#include "app/vehicles/media/ZCPanoAsset.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "os/base/Algorithm.h"
#include "os/json/JSONReader.h"

namespace {

os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

TEST(ZCAssetTest, PhotoAssetsReadRenditionsAndOrder) {
    ZCPhotoAsset photo(json(R"({"id":"p1","captionTranscript":"Front","photoSrcs":["a_E.jpg","a_350.jpg","a_1280.jpg","a_x.jpg"],
        "photoSizes":["E",350,"1280",9999],"originalWidth":1280,"subType":"exterior","vdpOrder":2,
        "authorNames":["A. Lens"],"shotTypeAbbreviation":"FQ"})"));
    // Sizes pair with paths by index. The number 350 and the text "1280" both count as widths,
    // while "E" and 9999 drop out together with their paths.
    EXPECT_EQ(photo.assetWidths(), (std::vector<long>{350, 1280}));
    EXPECT_EQ(photo.assetPaths(), (std::vector<std::string>{"a_350.jpg", "a_1280.jpg"}));
    EXPECT_EQ(photo.originalWidth(), 1280);
    EXPECT_TRUE(photo.isExterior());
    EXPECT_EQ(photo.source(), std::optional<std::string>("A. Lens"));
    EXPECT_EQ(photo.assetClass(), 0);

    ZCPhotoAsset large(json(R"({"photoSrcs":["x_150.jpg","x_large.jpg","x_500.jpg"],"photoSizes":["150","2000","500"]})"));
    // The widths are out of order, and the path paired with 2000 is taken although it stands in
    // the middle.
    EXPECT_EQ(large.enlargementPath(), std::optional<std::string>("x_large.jpg"));
    EXPECT_EQ(ZCPhotoAsset().enlargementPath(), std::optional<std::string>(""));
    ZCPhotoAsset unsized(json(R"({"photoSrcs":["y_150.jpg"]})"));
    EXPECT_TRUE(unsized.assetPaths().empty());  // without "photoSizes" no renditions

    std::vector<os::Ref<ZCAsset>> assets{os::make<ZCPhotoAsset>(json(R"({"vdpOrder":3})")),
                                         os::make<ZCPhotoAsset>(json("{}")),
                                         os::make<ZCPhotoAsset>(json(R"({"vdpOrder":1})"))};
    // Orders 3, none and 1 become 1, 3 and none, so a photo without "vdpOrder" goes last. The
    // casts hold because the vector contains photo assets only.
    os::stableSort(assets.begin(), assets.end(), [](const auto& a, const auto& b) {
        return static_cast<const ZCPhotoAsset&>(*a).compare(*b) < 0;
    });
    EXPECT_EQ(static_cast<ZCPhotoAsset&>(*assets[0]).sortOrder(), 1);
    EXPECT_FALSE(static_cast<ZCPhotoAsset&>(*assets[2]).sortOrder());
    ZCVideoAsset video(json(R"({"displayTitle":"Walkaround","brightcoveVideoId":"b1"})"));
    // Between different asset classes the answers must mirror each other: the photo sorts after
    // the video from either side.
    EXPECT_EQ(photo.compare(video), 1);
    EXPECT_EQ(video.compare(photo), -1);
    EXPECT_EQ(video.caption(), std::optional<std::string>("Walkaround"));
    EXPECT_EQ(ZCAsset::stringTypeToAssetClass(std::string("pano")), 3);
    ZCPanoAsset pano(json(R"({"photoSrcs":["p.mov"],"photoSizes":["1"]})"));
    EXPECT_EQ(pano.movPath(), "");
}

}  // namespace
