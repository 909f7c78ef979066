/*
 * Compares a rendered image with a stored PNG and turns the outcome into a GoogleTest assertion.
 * matchesReference() works out the paths from the environment and hands over to
 * checkAgainstReference(), which loads the reference, has compareImages() judge it, and then
 * passes, rewrites the reference or saves images of the failure.
 */
#include "os/testing/SnapshotCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace os::testing {

namespace {

// Pixels are laid out as 0xAARRGGBB, so shift 24 is alpha and 16 is red: channel(0xff102030, 16)
// is 16. The result is signed so that two channels can be subtracted either way round.
int channel(std::uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xff); }

std::string sizeText(const Image& image) {
    return std::to_string(image.pixelWidth()) + "x" + std::to_string(image.pixelHeight());
}

}  // namespace

ImageDifference compareImages(const Image& actual, const Image& reference, int tolerance) {
    ImageDifference out;
    out.sameSize = actual.pixelWidth() == reference.pixelWidth() && actual.pixelHeight() == reference.pixelHeight();
    // The loop below indexes both pixel arrays with one counter, so unequal sizes leave here, with
    // diff null and the counts at 0.
    if (!out.sameSize) return out;
    const auto& a = actual.pixels();
    const auto& r = reference.pixels();
    std::vector<std::uint32_t> diff(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        int largest = 0;
        for (int shift : {24, 16, 8, 0})
            largest = std::max(largest, std::abs(channel(a[i], shift) - channel(r[i], shift)));
        out.largest = std::max(out.largest, largest);
        // A difference equal to the tolerance still passes: with tolerance 2, a channel off by 2
        // is accepted and one off by 3 counts the pixel once.
        if (largest > tolerance) {
            ++out.pixelsOver;
            diff[i] = 0xffff0000u;
        } else {
            // The reference's grey level over white (premultiplied), faded so the red stands out.
            int grey = (channel(r[i], 16) * 3 + channel(r[i], 8) * 6 + channel(r[i], 0)) / 10 + 255 - channel(r[i], 24);
            // Squeezes grey into 192..255: opaque black gives 255 - 255 / 4 = 192, while white or
            // a fully transparent pixel gives 255. The min() keeps the inner subtraction from
            // going negative.
            auto g = static_cast<std::uint32_t>(255 - (255 - std::min(grey, 255)) / 4);
            diff[i] = 0xff000000u | (g << 16) | (g << 8) | g;
        }
    }
    out.diff = make<Image>(actual.pixelWidth(), actual.pixelHeight(), actual.scale(), std::move(diff));
    return out;
}

// Unset, empty and "0" mean no; other values, even "false", mean yes.
bool updatingReferences() {
    const char* v = std::getenv("ZV_UPDATE_REFERENCES");
    return v && *v && std::string_view(v) != "0";
}

ReferenceResult checkAgainstReference(const Image& actual, const std::string& referencePath,
                                      const std::string& failureFolder, const std::string& failureStem) {
    namespace fs = std::filesystem;
    ReferenceResult result;
    Error error;
    Ref<Image> reference;
    std::error_code ec;
    // A missing file and one that cannot be decoded both leave reference null; the message further
    // down tells them apart by asking again whether the file exists.
    if (fs::exists(referencePath, ec)) reference = Image::fromFile(referencePath, 1, &error);
    ImageDifference difference;
    if (reference) difference = compareImages(actual, *reference);
    // Tested before the update mode, so a reference that already matches within the tolerance is
    // not rewritten.
    if (reference && difference.matches()) {
        result.ok = true;
        return result;
    }
    if (updatingReferences()) {
        // A new reference may belong in a folder that does not exist yet. The error code is not
        // looked at here, since a folder that could not be made shows up as a failed write.
        fs::create_directories(fs::path(referencePath).parent_path(), ec);
        result.ok = result.updated = actual.writePNG(referencePath, &error);
        result.message = result.ok ? "rewrote " + referencePath : "cannot write " + referencePath;
        return result;
    }
    if (!reference)
        result.message = fs::exists(referencePath, ec) ? "unreadable reference " + referencePath
                                                       : "no reference image " + referencePath;
    else if (!difference.sameSize)
        result.message = referencePath + ": size " + sizeText(actual) + ", the reference is " + sizeText(*reference);
    else
        result.message = referencePath + ": " + std::to_string(difference.pixelsOver) + " pixels differ by more than " +
                         std::to_string(kSnapshotTolerance) + " levels (at most " +
                         std::to_string(difference.largest) + ")";
    fs::create_directories(failureFolder, ec);
    // Absolute, so the paths in the message can be opened from another working folder.
    auto stem = (fs::absolute(failureFolder, ec) / failureStem).string();
    if (actual.writePNG(stem + ".actual.png")) result.message += "; actual: " + stem + ".actual.png";
    // There is no diff when the reference is missing, unreadable or of another size; the message
    // then names only the actual image.
    if (difference.diff && difference.diff->writePNG(stem + ".diff.png")) result.message += ", diff: " + stem + ".diff.png";
    result.message += " (ZV_UPDATE_REFERENCES=1 rewrites the reference)";
    return result;
}

::testing::AssertionResult matchesReference(const Ref<Image>& actual, const std::string& reference) {
    if (!actual) return ::testing::AssertionFailure() << "no image to check against " << reference;
    const char* source = std::getenv("ZV_SOURCE_DIR");
    if (!source || !*source) return ::testing::AssertionFailure() << "ZV_SOURCE_DIR names the source tree";
    std::string stem = reference;
    if (stem.size() > 4 && stem.ends_with(".png")) stem.resize(stem.size() - 4);
    // Flattens the path into a single file name, as only the failure folder itself is created:
    // "a/b/top.png" becomes "a_b_top".
    std::replace(stem.begin(), stem.end(), '/', '_');
    auto result = checkAgainstReference(*actual, (std::filesystem::path(source) / reference).string(),
                                        "snapshot-failures", stem);
    if (!result.ok) return ::testing::AssertionFailure() << result.message;
    return ::testing::AssertionSuccess() << (result.updated ? result.message : "matches " + reference);
}

}  // namespace os::testing
