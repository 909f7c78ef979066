#pragma once
// What a vehicle takes from the tablet finder's style record (which implements this).

#include <cstdint>
#include <optional>
#include <string>

class ZVFinderStyle {
public:
    virtual ~ZVFinderStyle() = default;
    virtual std::optional<std::string> finderMakeName() const = 0;
    virtual std::optional<std::string> finderModelName() const = 0;
    virtual std::optional<std::int64_t> finderYear() const = 0;
    virtual std::optional<std::string> finderSubModelName() const = 0;
    virtual std::optional<std::int64_t> finderSubmodelId() const = 0;
    virtual std::optional<std::string> finderModelLinkCode() const = 0;
    virtual std::int32_t finderPublicationState() const = 0;
};
