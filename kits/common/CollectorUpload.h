#pragma once
// A kit's upload of its queued batches: an HTTP POST of each batch, as JSON, to the collector
// address the application gives it, and the back-off between failed tries (10 s, then twice as
// long after every further failure, at most 10 minutes; a delivery starts again at 10 s).
// Only a 2xx answer counts as delivered. post() blocks the calling thread: kits call it on a
// queue of their own. Thread-safe.
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os::kit {

class CollectorUpload : public Object {
public:
    static constexpr double kFirstRetry = 10;      // seconds
    static constexpr double kLongestRetry = 600;   // seconds
    static constexpr double kRequestTimeout = 30;  // seconds

    // `kit` names the kit in log lines ("marketing analytics").
    explicit CollectorUpload(std::string kit);

    // nullopt (or a text that is not an http(s) URL): nothing is posted and batches stay queued.
    void setURL(std::optional<std::string> url);
    std::optional<std::string> url() const;

    // POSTs `batch` with "Content-Type: application/json"; true when the collector answered 2xx.
    // Failures are logged (the status or the transport error, never the body).
    bool post(const Value& batch);

    // After a failed post: the delay before the next try (grows with every failure).
    double retryDelayAfterFailure();
    void deliveryAcknowledged();
    int consecutiveFailures() const;

private:
    std::string kit_;
    mutable std::mutex mutex_;
    std::optional<std::string> url_;
    int failures_ = 0;
};

}  // namespace os::kit
