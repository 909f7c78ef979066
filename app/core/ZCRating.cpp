/*
 * Decides when to ask for a rating and records the answer. One dictionary holds all the state,
 * with version texts and the shared prompt date side by side as keys, and it is archived whole.
 * shouldRate reads it, while the three answer methods write and save through record.
 */
#include "app/core/ZCRating.h"

#include "app/core/ZCRatingRepository.h"
#include "os/runtime/Clock.h"
#include "os/storage/Bundle.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/ui/Application.h"

std::optional<long> ZCRating::statusForVersion(const std::string& version) const {
    const os::Value* v = ratings_.find(version);
    if (!v) return std::nullopt;
    auto n = v->integer();
    if (!n) return std::nullopt;
    return static_cast<long>(*n);
}

bool ZCRating::shouldRate(const std::string& version) {
    auto status = statusForVersion(version);
    if (!status) {
        // Only memory changes here; unlike record, this path does not save.
        ratings_.set(kLastPromptKey, os::Value(os::Clock::date()));
        ratings_.set(version, os::Value(kStatusLater));
        return false;
    }
    // Asking does not move the date, so this stays true on later calls until an answer is
    // recorded.
    if (*status == kStatusLater) return isDelayExpired();
    return false;
}

std::optional<os::Date> ZCRating::lastPromptDate() const {
    const os::Value* v = ratings_.find(kLastPromptKey);
    if (!v || !v->date()) return std::nullopt;
    return *v->date();
}

bool ZCRating::isDelayExpired() const {
    os::Date last = lastPromptDate().value_or(os::Date{0});
    // The comparison is strict, so exactly seven days is not yet enough. A missing date gives a
    // sum in January 1970, which counts as expired.
    return last.addingTimeInterval(kIntervalBetweenPrompts) < os::Clock::date();
}

void ZCRating::record(const std::string& version, long status) {
    ratings_.set(kLastPromptKey, os::Value(os::Clock::date()));
    ratings_.set(version, os::Value(status));
    ZCRatingRepository::save(self<ZCRating>());
}

void ZCRating::rateNow(const std::string& version) {
    // The answer is saved before the store opens, so it is kept even when no store address is set.
    record(version, kStatusRated);
    goToAppStore();
}

void ZCRating::rateLater(const std::string& version) { record(version, kStatusLater); }

void ZCRating::neverRate(const std::string& version) { record(version, kStatusNever); }

void ZCRating::goToAppStore() {
    auto url = os::Bundle::mainBundle()->objectForInfoDictionaryKey("AppStoreURL");
    if (!url || !url->text() || url->text()->empty()) return;
    os::Application::sharedApplication()->openURL(*url->text());
}

os::Ref<ZCRatingRepository> ZCRating::getRepository() const { return os::make<ZCRatingRepository>(); }

void ZCRating::encodeWithCoder(os::KeyedArchiver& coder) const {
    coder.encodeObjectForKey(os::Value(ratings_), "ratings");
}

bool ZCRating::initWithCoder(const os::KeyedUnarchiver& coder) {
    os::Value v = coder.decodeObjectForKey("ratings");
    // On failure the ratings already held stay untouched.
    if (!v.dictionary()) return false;
    ratings_ = *v.dictionary();
    return true;
}
