/*
 * Keeps one rating object in the user defaults as archived bytes. Loading either decodes those
 * bytes or falls back to createRatings, which stores a fresh object before returning it, so a load
 * does not end in null. The bytes are a separate copy: whoever changes a loaded object has to pass
 * it to save again.
 */
#include "app/core/ZCRatingRepository.h"

#include <mutex>

#include "os/base/Log.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/storage/UserDefaults.h"

namespace {

void registerClass() {
    // Saving and loading both come through here before they touch an archive, so whichever runs
    // first registers the class.
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZCRating>("ZCRating"); });
}

}  // namespace

bool ZCRatingRepository::ratingsExists() {
    return os::UserDefaults::standardUserDefaults()->objectForKey(kRatingsKey).has_value();
}

os::Ref<ZCRating> ZCRatingRepository::createRatings() {
    auto rating = os::make<ZCRating>();
    save(rating);
    return rating;
}

os::Ref<ZCRating> ZCRatingRepository::ratingsForVersion(const std::string& version) {
    (void)version;
    registerClass();
    auto data = os::UserDefaults::standardUserDefaults()->dataForKey(kRatingsKey);
    if (!data) {
        // A value of another type also makes dataForKey come back empty. Only that case is logged;
        // a missing key is not.
        if (ratingsExists()) os::log(os::LogLevel::Error, "ZCRatingRepository: stored ratings are not an archive");
        return createRatings();
    }
    os::Error error;
    auto rating = os::KeyedUnarchiver::unarchivedObjectOfClass<ZCRating>(*data, &error);
    if (!rating) {
        os::log(os::LogLevel::Error, "ZCRatingRepository: stored ratings cannot be read: " + error.description());
        return createRatings();
    }
    return rating;
}

void ZCRatingRepository::save(const os::Ref<ZCRating>& rating) {
    if (!rating) return;
    registerClass();
    os::Error error;
    auto data = os::KeyedArchiver::archivedDataWithRootObject(os::Value(rating), &error);
    if (!data) {
        os::log(os::LogLevel::Error, "ZCRatingRepository: ratings cannot be archived: " + error.description());
        // The state stored earlier stays in place.
        return;
    }
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(os::Value(*data), kRatingsKey);
    defaults->synchronize();
}
