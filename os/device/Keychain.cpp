/*
 * Keeps password items as attribute dictionaries in memory and mirrors them in one property-list
 * file. The constructor reads the file once; afterwards copyMatching(), add(), update() and
 * remove() check their arguments, take mutex_ and work on items_. The three that change something
 * share one path: build a changed copy of the list, pass it to saveLocked(), and move it into
 * items_ once the save has succeeded, so a failed write leaves memory as it was. Methods ending in
 * Locked expect the caller to hold mutex_. The process-wide instance sits behind a mutex of its
 * own.
 */
#include "os/device/Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/Sandbox.h"

namespace os {

// The attribute keys and the class name are written into the file with each item, so changing one
// of these strings would keep items already stored from being recognised.
const char* const kSecClass = "class";
const char* const kSecClassGenericPassword = "generic-password";
const char* const kSecAttrAccessGroup = "access-group";
const char* const kSecAttrAccount = "account";
const char* const kSecAttrService = "service";
const char* const kSecAttrGeneric = "generic";
const char* const kSecAttrLabel = "label";
const char* const kSecAttrDescription = "description";
const char* const kSecAttrCreationDate = "created";
const char* const kSecAttrModificationDate = "modified";
const char* const kSecValueData = "value-data";
const char* const kSecMatchLimit = "match-limit";
const char* const kSecMatchLimitOne = "match-limit-one";
const char* const kSecMatchLimitAll = "match-limit-all";
const char* const kSecReturnAttributes = "return-attributes";
const char* const kSecReturnData = "return-data";

namespace {

// Guards the creation and the reset of the process-wide keychain; the items themselves are guarded
// by the mutex_ of each Keychain.
struct SharedState {
    std::mutex mutex;
    Ref<Keychain> instance;
    // Outlives the instance: after a reset the keychain is made anew, but the reset handler must
    // not be registered a second time.
    bool registered = false;
};

SharedState& sharedState() {
    static SharedState* s = new SharedState;  // never destroyed: usable during exit
    return *s;
}

// Keys that steer a call or carry the secret instead of describing an item. matches() skips them,
// so a query cannot select by secret value. kSecClass is not among them: it is stored and compared
// like an attribute.
bool isControlKey(std::string_view key) {
    return key == kSecMatchLimit || key == kSecReturnAttributes || key == kSecReturnData || key == kSecValueData;
}

// Dates the keychain sets itself: add() and update() ignore a caller's values for them, while a
// query may still name them.
bool isManagedKey(std::string_view key) { return key == kSecAttrCreationDate || key == kSecAttrModificationDate; }

bool isGenericPasswordClass(const Dictionary& d) {
    const Value* c = d.find(kSecClass);
    return c && c->text() && *c->text() == kSecClassGenericPassword;
}

// Attribute values a keychain keeps: plain property-list scalars.
bool storableAttribute(const Value& v) {
    // Whatever is not listed, null and containers included, makes add() and update() answer
    // kKeychainParam.
    switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Integer:
        case Value::Type::Real:
        case Value::Type::Text:
        case Value::Type::Data:
        case Value::Type::Date: return true;
        default: return false;
    }
}

// Reduces an attribute to text for the (account, service) comparison: missing and null both become
// the empty text, and a value that is not text is compared through its description.
std::string textAttribute(const Dictionary& d, const char* key) {
    const Value* v = d.find(key);
    if (!v || v->isNull()) return {};
    if (const std::string* t = v->text()) return *t;
    return v->description();
}

// Drops the fraction, so 1700000000.75 becomes 1700000000. XML property lists hold dates in whole
// seconds, and a fraction would make an item differ from itself after a reload.
Date nowToTheSecond() { return Date{std::floor(Clock::now())}; }

}  // namespace

Ref<Keychain> Keychain::sharedKeychain() {
    auto& s = sharedState();
    // Held while the keychain is built and loaded, so two threads asking at once cannot each
    // create one over the same file.
    std::lock_guard lock(s.mutex);
    if (!s.instance) {
        std::string folder = Sandbox::libraryPath();
        std::string file;
        if (folder.empty()) {
            os::log(LogLevel::Warn, "Keychain: no Library folder; items stay in memory");
        } else {
            file = path::join(path::join(folder, "Keychains"), "keychain.plist");
        }
        s.instance = make<Keychain>(file);
        if (!s.registered) {
            s.registered = true;
            registerSingletonReset("os.Keychain", [] {
                auto& st = sharedState();
                // Declared before the lock so that it is destroyed after the unlock: the old
                // keychain, if this was its last reference, is then torn down outside the mutex.
                Ref<Keychain> old;
                std::lock_guard l(st.mutex);
                old.swap(st.instance);
            });
        }
    }
    return s.instance;
}

Keychain::Keychain(std::string filePath) : path_(std::move(filePath)) { load(); }

Keychain::~Keychain() = default;

// Gives the number of items and nothing of their content. It locks mutex_ through count(), so it
// must not be called by code that already holds it.
std::string Keychain::description() const {
    return "<Keychain: " + std::to_string(count()) + " items>";
}

std::size_t Keychain::writeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

std::size_t Keychain::count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

// An item matches when it has every attribute the query names, with an equal value. A query with
// just the class matches all items; adding service "mail" narrows it to that service, whatever the
// account.
bool Keychain::matches(const Item& item, const Dictionary& query) const {
    for (const auto& [key, value] : query) {
        if (isControlKey(key)) continue;
        const Value* mine = item.attributes.find(key);
        if (!mine || *mine != value) return false;
    }
    return true;
}

// `except` is compared by address and lets an element of items_ be left out of its own comparison;
// add() passes nullptr because its item is not in the list yet.
bool Keychain::duplicateLocked(const Dictionary& attributes, const Item* except) const {
    std::string account = textAttribute(attributes, kSecAttrAccount);
    std::string service = textAttribute(attributes, kSecAttrService);
    for (const auto& other : items_) {
        if (&other == except) continue;
        if (textAttribute(other.attributes, kSecAttrAccount) == account &&
            textAttribute(other.attributes, kSecAttrService) == service)
            return true;
    }
    return false;
}

// With neither flag set this would return the secret, so copyMatching() calls it only when at
// least one is set.
Value Keychain::resultFor(const Item& item, bool attributes, bool data) const {
    if (attributes) {
        Dictionary d = item.attributes;
        if (data) d.set(kSecValueData, item.value);
        return d;
    }
    return item.value;
}

int Keychain::copyMatching(const Dictionary& query, Value* result) {
    if (!isGenericPasswordClass(query)) return kKeychainParam;
    bool all = false;
    if (const Value* limit = query.find(kSecMatchLimit)) {
        if (!limit->text()) return kKeychainParam;
        // Any other text means one match, as does a query without the limit key.
        all = *limit->text() == kSecMatchLimitAll;
    }
    bool wantAttributes = query.get(kSecReturnAttributes).boolValue();
    bool wantData = query.get(kSecReturnData).boolValue();

    std::lock_guard lock(mutex_);
    Array found;
    for (const auto& item : items_) {
        if (!matches(item, query)) continue;
        // Without a result pointer or a kSecReturn... key the call is a plain existence test: the
        // first match is enough, and *result stays untouched.
        if (!result || (!wantAttributes && !wantData)) return kKeychainSuccess;
        found.push_back(resultFor(item, wantAttributes, wantData));
        if (!all) break;
    }
    if (found.empty()) return kKeychainItemNotFound;
    // The limit decides the shape, not the number found: with kSecMatchLimitAll a single match
    // still comes back as an array of one.
    if (result) *result = all ? Value(std::move(found)) : std::move(found.front());
    return kKeychainSuccess;
}

int Keychain::add(const Dictionary& attributes) {
    if (!isGenericPasswordClass(attributes)) return kKeychainParam;
    Item item;
    for (const auto& [key, value] : attributes) {
        if (key == kSecValueData) {
            // A null value counts as no value and leaves the item with empty data, whereas a null
            // attribute is refused further down.
            if (value.isNull()) continue;
            if (!value.data()) return kKeychainParam;
            item.value = *value.data();
            continue;
        }
        if (isControlKey(key) || isManagedKey(key)) continue;
        if (!storableAttribute(value)) return kKeychainParam;
        item.attributes.set(key, value);
    }
    // One reading serves both dates, so a new item has equal creation and modification times.
    Date now = nowToTheSecond();
    item.attributes.set(kSecAttrCreationDate, now);
    item.attributes.set(kSecAttrModificationDate, now);

    std::lock_guard lock(mutex_);
    if (duplicateLocked(item.attributes, nullptr)) return kKeychainDuplicateItem;
    // The new item goes into a copy first. Appending to items_ before saving would leave an item
    // in memory that the file lacks if the write failed.
    std::vector<Item> next = items_;
    next.push_back(std::move(item));
    if (!saveLocked(next)) return kKeychainIOError;
    items_ = std::move(next);
    return kKeychainSuccess;
}

int Keychain::update(const Dictionary& query, const Dictionary& changes) {
    if (!isGenericPasswordClass(query)) return kKeychainParam;
    // The class may be repeated in the changes but not altered; the loop that applies them skips
    // it.
    if (const Value* c = changes.find(kSecClass); c && !(c->text() && *c->text() == kSecClassGenericPassword))
        return kKeychainParam;
    // All changes are checked before any item is touched, so a bad value late in the dictionary
    // cannot leave earlier ones applied.
    for (const auto& [key, value] : changes) {
        if (key == kSecValueData) {
            if (!value.isNull() && !value.data()) return kKeychainParam;
        } else if (!isControlKey(key) && !isManagedKey(key) && !storableAttribute(value)) {
            return kKeychainParam;
        }
    }

    std::lock_guard lock(mutex_);
    // Changes are made on a copy, since uniqueness can be judged only on the finished list. With
    // accounts "a" and "b" under service "mail", setting account "c" on both yields two equal
    // pairs: the copy is dropped and items_ keeps "a" and "b".
    std::vector<Item> next = items_;
    bool any = false;
    Date now = nowToTheSecond();
    for (auto& item : next) {
        if (!matches(item, query)) continue;
        any = true;
        for (const auto& [key, value] : changes) {
            if (key == kSecValueData) {
                // A null value clears the secret to empty data; leaving the key out keeps the old
                // one.
                item.value = value.data() ? *value.data() : Data{};
            } else if (!isControlKey(key) && !isManagedKey(key) && key != kSecClass) {
                item.attributes.set(key, value);
            }
        }
        // Every matched item is stamped, even when the changes hold nothing but ignored keys.
        item.attributes.set(kSecAttrModificationDate, now);
    }
    if (!any) return kKeychainItemNotFound;
    // (account, service) stays unique over the changed set.
    for (std::size_t i = 0; i < next.size(); ++i)
        for (std::size_t j = i + 1; j < next.size(); ++j)
            if (textAttribute(next[i].attributes, kSecAttrAccount) == textAttribute(next[j].attributes, kSecAttrAccount) &&
                textAttribute(next[i].attributes, kSecAttrService) == textAttribute(next[j].attributes, kSecAttrService))
                return kKeychainDuplicateItem;
    if (!saveLocked(next)) return kKeychainIOError;
    items_ = std::move(next);
    return kKeychainSuccess;
}

int Keychain::remove(const Dictionary& query) {
    if (!isGenericPasswordClass(query)) return kKeychainParam;
    std::lock_guard lock(mutex_);
    // Collects the survivors. If three items are held and one matches, two remain and are saved;
    // an unchanged size means nothing matched, and the file is not rewritten.
    std::vector<Item> next;
    for (const auto& item : items_)
        if (!matches(item, query)) next.push_back(item);
    if (next.size() == items_.size()) return kKeychainItemNotFound;
    if (!saveLocked(next)) return kKeychainIOError;
    items_ = std::move(next);
    return kKeychainSuccess;
}

// Writes the list it is given, not items_, and leaves items_ to the caller, who must hold mutex_
// and adopt the list only on true.
bool Keychain::saveLocked(const std::vector<Item>& items) {
    if (path_.empty()) {
        // A keychain in memory counts its changes too, so writeCount() moves the same way with or
        // without a file.
        ++writes_;
        return true;
    }
    Array list;
    list.reserve(items.size());
    // load() looks up these two entry names, so both places must change together.
    for (const auto& item : items) list.push_back(Dictionary{{"attributes", item.attributes}, {"value", item.value}});
    auto xml = PropertyList::writeData(Value(std::move(list)));
    if (!xml) {
        os::log(LogLevel::Error, "Keychain: the items could not be encoded; nothing was written");
        return false;
    }

    std::string folder = path::deletingLastComponent(path_);
    FileManager::defaultManager()->createDirectoryAtPath(folder, true, nullptr, 0700);

    // Atomically and private: readers see the old or the new items, never a part, and the file is
    // never readable by others.
    Error error;
    if (!FileManager::defaultManager()->writeData(*xml, path_, true, &error, 0600)) {
        os::log(LogLevel::Error, "Keychain: could not write " + path_ + ": " + error.localizedFailureReason());
        return false;
    }
    ++writes_;
    return true;
}

// Runs from the constructor, before the object can be shared, and therefore takes no lock.
void Keychain::load() {
    if (path_.empty()) return;
    std::string problem;
    // O_NONBLOCK keeps the open from hanging if the path is a FIFO without a writer; O_CLOEXEC
    // keeps the descriptor out of programs started later.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // No file yet is the normal first start: the keychain is empty and nothing is logged.
        if (errno == ENOENT) return;
        // Unreadable (no permission, a symbolic link loop, ...): set aside below, so that the
        // next save does not replace the items it may hold.
        problem = std::strerror(errno);
    }
    struct stat st {};
    Data bytes;
    // The type is checked on the open descriptor, so the answer concerns the very file that is
    // read even if the path is replaced meanwhile.
    bool readOk = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0 && !readOk) problem = "not a regular file";
    if (readOk && static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        readOk = false;
        problem = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    }
    if (readOk) {
        // Narrows a file found with wider permissions, for example 0644, back to owner access.
        if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
        std::uint8_t buffer[16 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // The size is checked again while reading because the file may grow after fstat(); the
            // limit is 1048576 bytes.
            if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > kMaxFileSize) {
                readOk = false;
                problem = n < 0 ? std::strerror(errno) : "larger than " + std::to_string(kMaxFileSize) + " bytes";
                break;
            }
            if (n == 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    if (fd >= 0) ::close(fd);

    std::vector<Item> items;
    bool valid = readOk;
    if (valid) {
        auto root = PropertyList::parse(bytes);
        const Array* list = root ? root->array() : nullptr;
        valid = list != nullptr;
        // All or nothing: one malformed entry rejects the whole file, which is then set aside
        // intact instead of being loaded in part and overwritten by the next save.
        for (std::size_t i = 0; valid && i < list->size(); ++i) {
            const Dictionary* entry = (*list)[i].dictionary();
            const Dictionary* attributes = entry ? entry->get("attributes").dictionary() : nullptr;
            const Data* value = entry ? entry->get("value").data() : nullptr;
            if (!attributes || !value || !isGenericPasswordClass(*attributes)) {
                valid = false;
                break;
            }
            items.push_back(Item{*attributes, *value});
        }
    }
    if (valid) {
        items_ = std::move(items);
        return;
    }
    // No problem noted so far means that the bytes were read but do not form a list of valid
    // items.
    if (problem.empty()) problem = "not a keychain";
    Error moveError;
    if (auto aside = FileManager::defaultManager()->setAsideDamagedItemAtPath(path_, &moveError)) {
        os::log(LogLevel::Error, "Keychain: " + path_ + " could not be read (" + problem + "); set aside as " + *aside +
                                     ", starting empty");
    } else {
        os::log(LogLevel::Error, "Keychain: " + path_ + " could not be read (" + problem +
                                     ") nor set aside; starting empty");
    }
}

}  // namespace os
