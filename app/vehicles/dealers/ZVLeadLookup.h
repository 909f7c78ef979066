#pragma once
// Whether the shopper sent a lead for a VIN: a service of the registry. The vehicle data provides
// the answer "no lead"; the leads subsystem replaces it with its stored leads.
#include <string>

class ZVLeadLookup {
public:
    static constexpr const char* kName = "ZVLeadLookup";
    virtual ~ZVLeadLookup() = default;
    virtual bool hasLeadForVin(const std::string& vin) = 0;
};
