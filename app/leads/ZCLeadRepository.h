#pragma once
// Sends one lead (a shopper's request to be contacted about a listing) to the lead API as a JSON
// POST, and writes the lead's guaranteed-price certificate address first, whatever the outcome.
// One call is one request: nothing is kept, cached or retried. The callback runs once, on the
// HTTP client's queue (never the main queue): the lead alone and no error when the service
// accepted it, else no leads and the error. The body holds the shopper's name, e-mail address
// and phone number and is never logged.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVLead;
class ZVVehicleInventory;

class ZCLeadRepository : public os::Object {
public:
    static constexpr const char* kErrorDomain = "ZCLeadRepository";
    // A lead without a first name, last name or e-mail address, or with a phone number other
    // than 10 digits (or 11 beginning with 1): refused, nothing is sent.
    static constexpr long kInvalidLeadError = 1;

    using Callback = std::function<void(std::optional<std::vector<os::Ref<ZVLead>>> leads, std::optional<os::Error> error)>;

    struct PhoneParts {
        std::string digits, area, prefix, suffix;
    };

    ZCLeadRepository() = default;

    void addLeadWithCallback(const os::Ref<ZVLead>& lead, Callback callback);

    // "/api/lead/v1/newdealanchor", ".../new", ".../secondgo" or ".../used" for the listing.
    static std::string pathForInventory(const ZVVehicleInventory& inventory);
    // The phone text's digits, split 3, 3 and the rest (after a leading "1" of 11 digits).
    static PhoneParts splitPhoneNumber(const std::string& phone);
    // The JSON body of the lead, read from the location service and session manager now.
    static os::Dictionary bodyForLead(const ZVLead& lead);
    // The certificate page of the lead's listing on the selected environment.
    static std::string certificateURLForLead(const ZVLead& lead);

    std::string className() const override { return "ZCLeadRepository"; }
};
