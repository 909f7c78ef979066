#pragma once
// The device's phone and message services: the URL opener hands them "tel:" (and "telprompt:")
// and "sms:" URLs. Nothing is dialled or sent from here: each call placed and each message
// started is recorded (the window host shows a banner for each) and logged. A tablet cannot
// call; both can text; tests may say otherwise. One process-wide instance; a singleton reset
// drops the record and the overrides.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {

class Telephony : public Object {
public:
    enum class Service { Call, Message };
    struct Record {
        Service service;
        std::string number;  // digits, with one leading "+" when the address had one
        std::string url;
        double date = 0;  // Clock::now()
    };

    static Ref<Telephony> sharedInstance();

    bool canMakeCalls() const;
    bool canSendTexts() const;
    // nullopt: what the device can do.
    void setCanMakeCalls(std::optional<bool> on);
    void setCanSendTexts(std::optional<bool> on);

    // Whether `url` is a "tel:"/"telprompt:" (Call) or "sms:" (Message) URL, scheme in any case.
    static std::optional<Service> serviceFor(const std::string& url);
    // The number a "tel:" or "sms:" URL addresses: its decimal digits up to the first parameter
    // (";", "?", "&"), with one leading "+" when the address begins with one; "" when none.
    static std::string numberOf(const std::string& url);

    // False (recorded nothing) when the device cannot, or a call's URL holds no number.
    bool placeCall(const std::string& url);
    bool startMessage(const std::string& url);

    std::vector<Record> records() const;
    void clearRecords();

    // "Calling 8005550142…", "Message to 8005550142": what the banner of a record says.
    static std::string describe(const Record& record);

private:
    bool take(Service service, const std::string& url);

    mutable std::mutex mutex_;
    std::optional<bool> canCall_, canText_;
    std::vector<Record> records_;
};

}  // namespace os
