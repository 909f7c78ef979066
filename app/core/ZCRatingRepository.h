#pragma once
// Keeps the rating state as a keyed archive under the user default "ratings".
#include <string>

#include "app/core/ZCRating.h"

class ZCRatingRepository : public os::Object {
public:
    static constexpr const char* kRatingsKey = "ratings";

    static bool ratingsExists();
    // A new, empty state, saved at once.
    static os::Ref<ZCRating> createRatings();
    // The one stored state (the version is not used for the lookup). Data that cannot be read
    // back is logged and replaced by a new, empty state.
    static os::Ref<ZCRating> ratingsForVersion(const std::string& version);
    // Archives the state under "ratings" and writes the defaults.
    static void save(const os::Ref<ZCRating>& rating);
};
