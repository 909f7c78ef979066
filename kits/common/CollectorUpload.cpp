/*
 * Posts one batch per call and works out the wait after a failure. post() does not touch the
 * failure count: its caller reports the outcome through retryDelayAfterFailure() or
 * deliveryAcknowledged(). The mutex guards the address and the count but is not held during a
 * request, so setURL() need not wait for one.
 */
#include "kits/common/CollectorUpload.h"

#include <algorithm>
#include <cmath>

#include "os/base/Log.h"
#include "os/json/JSONWriter.h"
#include "os/net/URL.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"

namespace os::kit {

CollectorUpload::CollectorUpload(std::string kit) : kit_(std::move(kit)) {}

void CollectorUpload::setURL(std::optional<std::string> url) {
    if (url) {
        auto parsed = URL::URLWithString(*url);
        if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
            os::log(LogLevel::Warn, kit_ + ": the collector address is not an http(s) URL; nothing is uploaded");
            // A rejected address also replaces an earlier good one, which stops uploads.
            url.reset();
        }
    }
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

std::optional<std::string> CollectorUpload::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

bool CollectorUpload::post(const Value& batch) {
    // A copy: a change of address during the request takes effect from the next post.
    auto target = url();
    if (!target) return false;
    auto body = JSONWriter::write(batch, JSONWriter::Options{.allowFragments = true});
    if (!body) {
        os::log(LogLevel::Error, kit_ + ": a batch that cannot be written as JSON was not uploaded");
        return false;
    }
    URLRequest request(URL::URLWithString(*target));
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField("application/json", "Content-Type");
    request.setTimeoutInterval(kRequestTimeout);
    request.setHTTPBody(std::string_view(body.value()));
    Ref<URLResponse> response;
    std::optional<Error> error;
    URLConnection::sendSynchronousRequest(request, &response, &error);
    if (error) {
        os::log(LogLevel::Warn, kit_ + ": upload failed: " + error->localizedDescription());
        return false;
    }
    auto http = std::dynamic_pointer_cast<HTTPURLResponse>(response);
    // A missing or non-HTTP response counts as status 0 and is refused below.
    int status = http ? http->statusCode() : 0;
    if (status < 200 || status > 299) {
        os::log(LogLevel::Warn, kit_ + ": upload refused with status " + std::to_string(status));
        return false;
    }
    return true;
}

double CollectorUpload::retryDelayAfterFailure() {
    std::lock_guard lock(mutex_);
    // Uses the count before this failure: the first gives 10 s, the sixth 320 s, and the seventh
    // 640 s, cut to 600. The cap of 16 keeps the power small however long the failures go on. Each
    // call counts as a failure, so call it once per failed post.
    int doublings = std::min(failures_, 16);
    ++failures_;
    return std::min(kLongestRetry, kFirstRetry * std::pow(2.0, doublings));
}

void CollectorUpload::deliveryAcknowledged() {
    std::lock_guard lock(mutex_);
    failures_ = 0;
}

int CollectorUpload::consecutiveFailures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

}  // namespace os::kit
