#pragma once
// The owner of saved-car cards: opens the screen an identifier names for the centred card, and
// asks whether to remove the centred card's listing.
#include <string>

class ZVYardMateDelegate {
public:
    virtual ~ZVYardMateDelegate() = default;
    virtual void performNavigationTo(const std::string& identifier) = 0;
    virtual void removeFromSavedInventory() = 0;
};
