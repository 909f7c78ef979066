/*
 * Turns phone and message URLs into records instead of real calls or texts. placeCall and
 * startMessage both run through take, which checks the capability, extracts the number, stores a
 * record and logs its description; a refusal is logged and leaves no record. The mutex guards the
 * overrides and the records, and is held only for short reads and writes.
 */
#include "os/device/Telephony.h"

#include <cctype>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"

namespace os {

namespace {

std::string lowerScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F would give where char is signed.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

Ref<Telephony> Telephony::sharedInstance() { return sharedSingleton<Telephony>(); }

bool Telephony::canMakeCalls() const {
    std::lock_guard lock(mutex_);
    // A set override wins; otherwise anything that is not a tablet can call.
    return canCall_.value_or(!Device::currentDevice()->isTablet());
}

bool Telephony::canSendTexts() const {
    std::lock_guard lock(mutex_);
    return canText_.value_or(true);
}

void Telephony::setCanMakeCalls(std::optional<bool> on) {
    std::lock_guard lock(mutex_);
    canCall_ = on;
}

void Telephony::setCanSendTexts(std::optional<bool> on) {
    std::lock_guard lock(mutex_);
    canText_ = on;
}

std::optional<Telephony::Service> Telephony::serviceFor(const std::string& url) {
    std::string scheme = lowerScheme(url);
    if (scheme == "tel" || scheme == "telprompt") return Service::Call;
    if (scheme == "sms") return Service::Message;
    return std::nullopt;
}

std::string Telephony::numberOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string address = url.substr(colon + 1);
    if (address.rfind("//", 0) == 0) address.erase(0, 2);
    // With no parameter, find_first_of returns npos and substr keeps the whole address.
    address = address.substr(0, address.find_first_of(";?&"));
    std::string number;
    for (std::size_t i = 0; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (std::isdigit(c)) number.push_back(static_cast<char>(c));
        else if (c == '+' && i == 0) number.push_back('+');
    }
    // A lone "+" has no digits, so it counts as no number and a call to it is refused.
    return number == "+" ? std::string() : number;
}

bool Telephony::placeCall(const std::string& url) { return take(Service::Call, url); }

bool Telephony::startMessage(const std::string& url) { return take(Service::Message, url); }

bool Telephony::take(Service service, const std::string& url) {
    const bool call = service == Service::Call;
    // These checks lock mutex_ themselves, so they must run before take locks it: std::mutex is
    // not recursive.
    if (call ? !canMakeCalls() : !canSendTexts()) {
        log(LogLevel::Warn, call ? "This device cannot make calls: " + url : "This device cannot send texts: " + url);
        return false;
    }
    Record record{service, numberOf(url), url, Clock::now()};
    // Only a call needs a number; a message without one is recorded and described as "New
    // message".
    if (call && record.number.empty()) {
        log(LogLevel::Warn, "No number to call in " + url);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    }
    log(LogLevel::Info, describe(record));
    return true;
}

std::vector<Telephony::Record> Telephony::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void Telephony::clearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::string Telephony::describe(const Record& record) {
    if (record.service == Service::Call) return "Calling " + record.number + "\u2026";
    return record.number.empty() ? std::string("New message") : "Message to " + record.number;
}

}  // namespace os
