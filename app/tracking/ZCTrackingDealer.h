#pragma once
// What the back-ends read of a dealer.
#include <optional>
#include <string>

struct ZCTrackingDealer {
    std::optional<std::string> dealerId;
    std::optional<std::string> name;
    std::optional<std::string> talkRowPhoneNumber;  // the dealer's texting number
    std::optional<double> distance;
    std::optional<std::string> formattedDistance;
};
