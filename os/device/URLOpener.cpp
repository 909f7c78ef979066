/*
 * Routes a URL by its scheme to the application's own handler, the phone and message services or
 * the external handler, and records the outcome. schemeOf does the validation for the whole class:
 * an empty scheme means the URL is malformed. openURL reserves its record first, runs the chosen
 * handler without holding the mutex, then writes the final outcome into the reserved place.
 */
#include "os/device/URLOpener.h"

#include <cctype>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Telephony.h"

namespace os {

const char* const kOwnURLScheme = "zemvale";

namespace {
constexpr std::size_t kMaxURLLength = 8192;

// The scheme (lower case) of a well-formed URL, or the empty text.
std::string schemeOf(const std::string& url) {
    if (url.empty() || url.size() > kMaxURLLength) return {};
    // Blanks, control characters and DEL are refused anywhere in the URL, not just in the scheme;
    // bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return {};
    auto colon = url.find(':');
    // The scheme must be non-empty and start with a letter, so ":x" and "1a:x" are malformed while
    // "a1:x" is accepted.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}
}  // namespace

Ref<URLOpener> URLOpener::sharedInstance() { return sharedSingleton<URLOpener>(); }

bool URLOpener::isWellFormed(const std::string& url) { return !schemeOf(url).empty(); }

// A malformed URL yields the empty text, which never equals the own scheme, so no separate check
// is needed.
bool URLOpener::isOwnSchemeURL(const std::string& url) { return schemeOf(url) == kOwnURLScheme; }

bool URLOpener::canOpenURL(const std::string& url) const {
    std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    if (auto service = Telephony::serviceFor(url))
        return *service == Telephony::Service::Call ? Telephony::sharedInstance()->canMakeCalls()
                                                    : Telephony::sharedInstance()->canSendTexts();
    if (scheme != kOwnURLScheme) return true;
    std::lock_guard lock(mutex_);
    // Only the presence of a handler is tested; it is not called, so it may still answer false in
    // openURL.
    return static_cast<bool>(ownHandler_);
}

bool URLOpener::openURL(const std::string& url) {
    std::string scheme = schemeOf(url);
    // The handlers are copied under the lock and called after it is released. A handler may
    // therefore call openURL or replace itself without deadlocking, and a replacement takes effect
    // from the next URL.
    OwnSchemeHandler own;
    ExternalHandler external;
    {
        std::lock_guard lock(mutex_);
        own = ownHandler_;
        external = externalHandler_;
    }
    // Recorded before any handler runs, so a URL the handler opens comes after this one.
    std::size_t index;
    {
        std::lock_guard lock(mutex_);
        index = records_.size();
        records_.push_back({url, Disposition::Refused, false});
    }
    // Filled in while the handler runs. Until it is stored below, records() shows this URL as
    // refused with a false result.
    Record record{url, Disposition::Refused, false};
    if (scheme.empty()) {
        // Only the size is logged here; the refused text itself remains in the record.
        log(LogLevel::Warn, "Refused to open a malformed URL (" + std::to_string(url.size()) + " bytes)");
    } else if (scheme == kOwnURLScheme) {
        record.disposition = Disposition::OwnScheme;
        if (own)
            record.result = own(url);
        else
            log(LogLevel::Warn, "No handler for own URL: " + url);
    } else if (auto service = Telephony::serviceFor(url)) {
        auto telephony = Telephony::sharedInstance();
        const bool call = *service == Telephony::Service::Call;
        record.disposition = call ? Disposition::Call : Disposition::Message;
        record.result = call ? telephony->placeCall(url) : telephony->startMessage(url);
    } else {
        record.disposition = Disposition::External;
        // Set before the handler is consulted, so the result is true even when no external handler
        // is installed.
        record.result = true;
        log(LogLevel::Info, "Opening outside the application: " + url);
        if (external) external(url);
    }
    std::lock_guard lock(mutex_);
    if (index < records_.size()) records_[index] = record;  // unless cleared meanwhile
    return record.result;
}

void URLOpener::setOwnSchemeHandler(OwnSchemeHandler handler) {
    std::lock_guard lock(mutex_);
    ownHandler_ = std::move(handler);
}

void URLOpener::setExternalHandler(ExternalHandler handler) {
    std::lock_guard lock(mutex_);
    externalHandler_ = std::move(handler);
}

std::vector<URLOpener::Record> URLOpener::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> URLOpener::openedURLs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& r : records_) out.push_back(r.url);
    return out;
}

void URLOpener::clearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace os
