// Reads arbitrary bytes as the user-defaults file that holds the lead and unlock lists: loading
// never fails, a list holds exactly the stored array's texts in order, and adds keep the lists'
// rules (new id first, no duplicates, at most 50 after an add, the stored array equal to the list).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVRecentIdList.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "os/storage/UserDefaults.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_lead_records: %s\n", what);
    std::abort();
}

std::filesystem::path folder() {
    static std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / ("zv-fuzz-leads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    // Gone when the run ends, a replay of the corpus included (registered after `path`, so it runs
    // before `path` is destroyed).
    static const bool removed = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        });
        return true;
    }();
    (void)removed;
    return path;
}

std::vector<std::string> texts(const std::optional<os::Array>& array) {
    std::vector<std::string> out;
    if (array)
        for (const auto& v : *array)
            if (v.text()) out.push_back(*v.text());
    return out;
}

void exercise(const os::Ref<os::UserDefaults>& defaults, const char* key) {
    ZVRecentIdList list(defaults, key);
    check(list.ids() == texts(defaults->arrayForKey(key)), "the list differs from the stored texts");
    std::vector<std::string> adds = {"1000101", "", "1000101"};
    if (!list.ids().empty()) adds.push_back(list.ids().back());
    for (const auto& id : adds) {
        auto before = list.ids();
        bool held = std::find(before.begin(), before.end(), id) != before.end();
        check(list.add(id) == !held, "add reported the wrong outcome");
        auto after = list.ids();
        if (held) {
            check(after == before, "adding a held id changed the list");
            continue;
        }
        check(after.front() == id, "a new id is not first");
        check(after.size() <= std::max<std::size_t>(ZVRecentIdList::kLimit, before.size()), "the list grew past its limit");
        check(defaults->stringArrayForKey(key) == after, "the stored array differs from the list");
        std::set<std::string> unique(after.begin(), after.end());
        check(unique.size() == after.size() || before.size() != std::set<std::string>(before.begin(), before.end()).size(),
              "an add made a duplicate");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = folder() / "defaults.plist";
    std::filesystem::remove(file);
    {
        std::ofstream out(file, std::ios::binary);
        if (data) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto defaults = os::make<os::UserDefaults>(file.string());
    for (const char* key : {ZVInventoryLeadsCollection::kUserKey, ZVUnlockedDealersCollection_C::kUnlockedDealersKey,
                            ZVUnlockedDealersCollection_C::kUnlockedDealersAlertKey})
        exercise(defaults, key);
    // Only the newest aside copies are kept, but each run starts from a clean folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove_all(entry.path());
    return 0;
}
