#pragma once
// One value listings can be filtered by, with the number of listings of the search that have it.
// Facets are equal when their names are (canonically equivalent texts count as equal, case does
// not); a facet dictionary maps a facet key ("trim", "extColorRGB", ...) to its ordered values.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"
#include "os/base/OrderedMap.h"

class ZVInventoryFacet : public os::Object {
public:
    ZVInventoryFacet() = default;
    ZVInventoryFacet(std::string name, std::int64_t count) : name_(std::move(name)), count_(count) {}

    virtual std::string name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    std::int64_t count() const { return count_; }
    void setCount(std::int64_t count) { count_ = count; }

    // Whether the facet's name equals the text (as facets compare), without copying the name.
    virtual bool hasName(std::string_view text) const { return namesEqual(name_, text); }
    // The same bytes.
    virtual bool hasExactName(std::string_view text) const { return name_ == text; }
    static bool namesEqual(std::string_view a, std::string_view b);
    static bool isAscii(std::string_view text);

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZVInventoryFacet"; }

private:
    std::string name_;
    std::int64_t count_ = 0;
};

// Facet key to the key's values; keys and values in the order the reply gave them.
using ZVFacetDictionary = os::OrderedMap<std::string, std::vector<os::Ref<ZVInventoryFacet>>>;

bool operator==(const ZVInventoryFacet& a, const ZVInventoryFacet& b);
