#pragma once
// Consistency checks for a batch of section and item changes, shared by the list views: the
// counts before and after the batch must agree with what was inserted and deleted.
#include <set>
#include <string>
#include <vector>

#include "os/ui/IndexPath.h"

namespace os::batchupdate {

// "" when `newSections` is the old count plus inserted minus deleted; else the message, naming
// the view ("table view", "collection view").
std::string sectionCountFailure(const std::string& viewNoun, long oldSections, long newSections, std::size_t inserted,
                                std::size_t deleted);

// New section index -> old one (-1 for inserted sections).
std::vector<long> sectionMapping(long oldSections, long newSections, const std::set<long>& insertedSections,
                                 const std::set<long>& deletedSections);

// The first bad item change (out of range, or a section whose count does not add up), "" when
// none. `itemNoun` is "row" or "item"; old sections in `uncounted` skip the count check.
std::string itemFailure(const std::string& itemNoun, const std::vector<long>& before, const std::vector<long>& after,
                        const std::vector<long>& newToOld, const std::vector<IndexPath>& inserted,
                        const std::vector<IndexPath>& deleted, const std::set<long>& uncounted = {});

}  // namespace os::batchupdate
