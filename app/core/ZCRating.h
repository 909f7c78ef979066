#pragma once
// The persisted state of the rating reminder: one status per version text («4.2.315») and one
// "lastPrompt" date shared by all versions. Statuses: 0 rated, 1 ask later, 2 never.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

class ZCRatingRepository;

class ZCRating : public os::Object, public os::Archivable {
public:
    static constexpr long kStatusRated = 0;
    static constexpr long kStatusLater = 1;
    static constexpr long kStatusNever = 2;
    static constexpr double kIntervalBetweenPrompts = 604800;  // 7 days
    static constexpr const char* kLastPromptKey = "lastPrompt";

    static double intervalBetweenPrompts() { return kIntervalBetweenPrompts; }

    ZCRating() = default;

    const os::Dictionary& ratings() const { return ratings_; }
    void setRatings(os::Dictionary ratings) { ratings_ = std::move(ratings); }
    std::optional<long> statusForVersion(const std::string& version) const;

    // The first sight of a version only starts the clock (status 1, "lastPrompt" now, NO);
    // status 1 asks once the delay has expired; 0 and 2 never ask.
    bool shouldRate(const std::string& version);
    // "lastPrompt" plus the interval lies before now; no date counts as 1970.
    bool isDelayExpired() const;
    std::optional<os::Date> lastPromptDate() const;

    // Record the answer ("lastPrompt" now, then the status) and save; rateNow also opens the
    // store page.
    void rateNow(const std::string& version);
    void rateLater(const std::string& version);
    void neverRate(const std::string& version);
    // Opens the application setting "AppStoreURL"; nothing when it is missing.
    void goToAppStore();
    os::Ref<ZCRatingRepository> getRepository() const;

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;

private:
    void record(const std::string& version, long status);

    os::Dictionary ratings_;
};
