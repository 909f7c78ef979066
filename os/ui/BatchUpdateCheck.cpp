/*
 * Checks that a batch of inserts and deletes explains how a list's section and item counts
 * changed. The section totals are compared first, then a mapping pairs each new section with the
 * old one it came from, and that mapping drives the per-section item check. The functions share no
 * state. An empty string means the check passed; otherwise the string is the message for the first
 * problem found.
 */
#include "os/ui/BatchUpdateCheck.h"

#include <algorithm>

namespace os::batchupdate {

std::string sectionCountFailure(const std::string& viewNoun, long oldSections, long newSections, std::size_t inserted,
                                std::size_t deleted) {
    // The casts keep the sum signed. With 3 old sections, 1 deleted and 2 inserted, 4 are
    // expected.
    long expected = oldSections - static_cast<long>(deleted) + static_cast<long>(inserted);
    if (newSections == expected) return {};
    return "Invalid update: invalid number of sections. The number of sections contained in the " + viewNoun +
           " after the update (" + std::to_string(newSections) + ") must be equal to the number of sections contained in the " +
           viewNoun + " before the update (" + std::to_string(oldSections) +
           "), plus or minus the number of sections inserted or deleted (" + std::to_string(inserted) + " inserted, " +
           std::to_string(deleted) + " deleted).";
}

std::vector<long> sectionMapping(long oldSections, long newSections, const std::set<long>& insertedSections,
                                 const std::set<long>& deletedSections) {
    // Walks new indexes while `old` steps through the surviving old sections in order. With 3 old
    // and 3 new sections, 0 inserted and 1 deleted, the result is {-1, 0, 2}.
    std::vector<long> newToOld;
    long old = 0;
    for (long s = 0; s < newSections; ++s) {
        if (insertedSections.contains(s)) {
            newToOld.push_back(-1);
            continue;
        }
        while (old < oldSections && deletedSections.contains(old)) ++old;
        // Once the old sections run out, the rest get -1 as inserted ones do, and itemFailure
        // skips their count check.
        newToOld.push_back(old < oldSections ? old++ : -1);
    }
    return newToOld;
}

std::string itemFailure(const std::string& itemNoun, const std::vector<long>& before, const std::vector<long>& after,
                        const std::vector<long>& newToOld, const std::vector<IndexPath>& inserted,
                        const std::vector<IndexPath>& deleted, const std::set<long>& uncounted) {
    const long oldSections = static_cast<long>(before.size());
    const long newSections = static_cast<long>(after.size());
    const std::string items = itemNoun + "s";
    // Deletes are checked against the old counts and inserts against the new ones. The section
    // test comes first, so before[] and after[] are indexed only with a valid section.
    for (auto& p : deleted)
        if (p.section < 0 || p.section >= oldSections || p.row < 0 || p.row >= before[p.section])
            return "attempt to delete " + itemNoun + " " + std::to_string(p.row) + " from section " +
                   std::to_string(p.section) + " which only contains " +
                   std::to_string(p.section >= 0 && p.section < oldSections ? before[p.section] : 0) + " " + items +
                   " before the update";
    for (auto& p : inserted)
        if (p.section < 0 || p.section >= newSections || p.row < 0 || p.row >= after[p.section])
            return "attempt to insert " + itemNoun + " " + std::to_string(p.row) + " into section " +
                   std::to_string(p.section) + ", but there are only " +
                   std::to_string(p.section >= 0 && p.section < newSections ? after[p.section] : 0) + " " + items +
                   " in section " + std::to_string(p.section) + " after the update";
    for (long s = 0; s < newSections && s < static_cast<long>(newToOld.size()); ++s) {
        long o = newToOld[s];
        if (o < 0 || uncounted.contains(o)) continue;
        // Inserted paths use new section numbers and deleted paths use old ones, so each is
        // matched against its own index. If new section 2 was old section 1 with 5 rows, 2 inserts
        // and 1 delete require 6 rows now. A path listed twice counts twice.
        long in = std::count_if(inserted.begin(), inserted.end(), [&](const IndexPath& p) { return p.section == s; });
        long out = std::count_if(deleted.begin(), deleted.end(), [&](const IndexPath& p) { return p.section == o; });
        if (after[s] != before[o] + in - out)
            return "Invalid update: invalid number of " + items + " in section " + std::to_string(s) + ". The number of " +
                   items + " contained in an existing section after the update (" + std::to_string(after[s]) +
                   ") must be equal to the number of " + items + " contained in that section before the update (" +
                   std::to_string(before[o]) + "), plus or minus the number of " + items +
                   " inserted or deleted from that section (" + std::to_string(in) + " inserted, " +
                   std::to_string(out) + " deleted).";
    }
    return {};
}

}  // namespace os::batchupdate
