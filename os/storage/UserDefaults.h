#pragma once
// The user's defaults: a property-list file in Library/Preferences, thread-safe.
// Every change is visible to the next read at once. The file is rewritten atomically on a
// background queue shortly after a change (changes made meanwhile share one write; changes made on
// the main thread wait for the end of its run-loop turn, so one turn writes at most once), by
// synchronize() at once, and when the store goes away (a reset of the standard store included),
// so a relaunch over the same sandbox reads every value back, in the file's property-list form
// (PropertyList.h): a date keeps whole seconds only (its fraction is cut), and a control
// character of a text other than tab, LF and CR (as U+FFFE, U+FFFF and malformed UTF-8) comes
// back as U+FFFD. Until the relaunch, reads give the values as they were set.
// A corrupt, truncated, unreadable or oversized (over kMaxFileSize, then not read) file is logged,
// moved aside as "<name>.corrupt-<seconds>" (the newest few such copies are kept) and the store
// starts empty. The file is private to the user (mode 0600).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class UserDefaults : public Object {
public:
    static constexpr std::uint64_t kMaxFileSize = 8 * 1024 * 1024;

    // The standard store: "<bundle identifier>.plist" in the sandbox's Preferences folder
    // ("defaults.plist" when the bundle has no identifier). Reset through the singleton
    // registry (the next call reads the file again, as a relaunch does).
    static Ref<UserDefaults> standardUserDefaults();
    static void resetStandardUserDefaults();

    // A store backed by `filePath`, read at once; an empty path keeps the store in memory only.
    explicit UserDefaults(std::string filePath);
    ~UserDefaults() override;
    static Ref<UserDefaults> inMemory() { return make<UserDefaults>(std::string()); }
    const std::string& filePath() const;

    // The stored value, else the registered default; nullopt when neither exists
    // (a stored false is a value).
    std::optional<Value> objectForKey(std::string_view key) const;
    // Numbers and booleans only; anything else (or nothing) reads as NO / 0.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // Typed reads: nullopt when absent or of another kind.
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<Array> arrayForKey(std::string_view key) const;
    // An array whose every element is a text; nullopt otherwise.
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;
    std::optional<Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;

    // Stores a copy. A null value removes the key. A value a property list cannot hold (an
    // object reference, a null inside a container) is refused with a log line: false, and
    // the old value stays.
    bool setObjectForKey(const Value& value, std::string key);
    void setBoolForKey(bool value, std::string key);
    void setIntegerForKey(std::int64_t value, std::string key);
    void setDoubleForKey(double value, std::string key);
    void removeObjectForKey(std::string_view key);

    // Registered defaults answer reads for keys with no stored value; they are never written.
    void registerDefaults(const Dictionary& defaults);

    // Registered defaults overlaid by the stored values.
    Dictionary dictionaryRepresentation() const;
    // The stored values only: what the file holds.
    Dictionary persistentValues() const;

    // Writes what changed since the last write now and waits (a write already under way is
    // waited for; with nothing changed the file is left as it is); false when it cannot be
    // written (the values stay in memory and the next change or synchronize tries again).
    bool synchronize();

    struct State;

private:
    std::shared_ptr<State> state_;  // shared with the pending background write

    // Applies `edit` to the stored values; when it changed them, schedules the file write.
    void change(const std::function<bool(Dictionary&)>& edit);
};

}  // namespace os
