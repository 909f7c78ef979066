#pragma once
// Opening URLs. Every URL asked for is recorded.
//
// - "zemvale://" URLs (scheme in any case) go back into the application through the own-scheme
//   handler, called at once on the calling thread; its answer is the result. Without a handler
//   the result is false.
// - "tel:" (and "telprompt:") and "sms:" URLs go to the device's phone and message services
//   (Telephony), never outside: the result is theirs, false where the device cannot call or text.
// - Any other well-formed URL is logged and given to the external handler, which the entry point
//   (os::hostMain) sets for the run: the host records the page and, in a window, shows it in a
//   browser window. It is never handed to a shell or another program. The result is true.
// - A malformed URL (no "scheme:" prefix, control characters or blanks, over 8192 bytes) is
//   refused: recorded, logged, false.
// One process-wide instance; a singleton reset drops the handlers and the record.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {

extern const char* const kOwnURLScheme;  // "zemvale"

class URLOpener : public Object {
public:
    enum class Disposition { OwnScheme, Call, Message, External, Refused };
    struct Record {
        std::string url;
        Disposition disposition;
        bool result;
    };
    using OwnSchemeHandler = std::function<bool(const std::string& url)>;
    using ExternalHandler = std::function<void(const std::string& url)>;

    static Ref<URLOpener> sharedInstance();

    bool openURL(const std::string& url);
    // Whether openURL would take it (well-formed; own-scheme needs a handler; a call or a message
    // needs a device that can make it).
    bool canOpenURL(const std::string& url) const;

    void setOwnSchemeHandler(OwnSchemeHandler handler);
    void setExternalHandler(ExternalHandler handler);

    static bool isOwnSchemeURL(const std::string& url);
    static bool isWellFormed(const std::string& url);

    // Recorder (tests).
    std::vector<Record> records() const;
    std::vector<std::string> openedURLs() const;
    void clearRecords();

private:
    mutable std::mutex mutex_;
    OwnSchemeHandler ownHandler_;
    ExternalHandler externalHandler_;
    std::vector<Record> records_;
};

}  // namespace os
