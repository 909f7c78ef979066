#pragma once
// Snapshots checked against reference images kept in the source tree. Two images match when they
// have the same size and no channel of any pixel differs by more than the tolerance (a level or two
// covers font anti-aliasing and resampled image edges). On a mismatch the actual image and a diff
// image (differing pixels in red over a faded copy of the reference) are written where a developer
// can look. With ZV_UPDATE_REFERENCES set (to anything but "0") a reference that is missing or no
// longer matches is rewritten from the actual image instead, and the check passes.

#include <gtest/gtest.h>

#include <string>

#include "os/base/Object.h"
#include "os/gfx/Image.h"

namespace os::testing {

inline constexpr int kSnapshotTolerance = 2;

struct ImageDifference {
    bool sameSize = false;
    int largest = 0;          // the largest difference of one channel, in levels (0..255)
    long pixelsOver = 0;      // pixels with a channel differing by more than the tolerance
    Ref<Image> diff;          // null when the sizes differ
    bool matches() const { return sameSize && pixelsOver == 0; }
};

ImageDifference compareImages(const Image& actual, const Image& reference, int tolerance = kSnapshotTolerance);

// True when ZV_UPDATE_REFERENCES asks for references to be rewritten.
bool updatingReferences();

struct ReferenceResult {
    bool ok = false;
    bool updated = false;  // the reference was (re)written
    std::string message;   // why it failed, and where the actual and diff images are
};

// Checks `actual` against the PNG at `referencePath`; a failure writes <stem>.actual.png and
// <stem>.diff.png into `failureFolder` (made when missing), <stem> being `failureStem`.
ReferenceResult checkAgainstReference(const Image& actual, const std::string& referencePath,
                                      const std::string& failureFolder, const std::string& failureStem);

// For tests: `reference` is relative to the source tree ($ZV_SOURCE_DIR), e.g.
// "tests/app/pricing/reference/lre_top.png"; failures go to snapshot-failures/ in the working folder.
::testing::AssertionResult matchesReference(const Ref<Image>& actual, const std::string& reference);

}  // namespace os::testing
