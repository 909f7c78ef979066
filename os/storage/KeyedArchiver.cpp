/*
 * Archives a value tree in two passes. The first, convert(), replaces objects by their class name
 * and fields: it hands an object a nested KeyedArchiver, whose encode calls lead back into
 * convert() with the same State, so errors, depth and cycles are tracked over the whole tree. The
 * second, Writer, turns the converted tree into bytes and has no way to fail. A class must be
 * registered before its objects are archived, and the registry, shared by all threads, is guarded
 * by one mutex.
 */
#include "os/storage/KeyedArchiver.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "os/storage/ArchiveFormat.h"
#include "os/storage/FileManager.h"
#include "os/storage/StorageLog.h"

namespace os {

const char* const kArchiveErrorDomain = "ArchiveErrorDomain";

namespace archive_detail {
namespace {
// Two directions: `factories` goes from an archived name to a new object, `names` from a C++ type
// to the name it is archived under.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Factory> factories;
    std::unordered_map<std::type_index, std::string> names;
};
Registry& registry() {
    static Registry* r = new Registry;  // never destroyed
    return *r;
}
}  // namespace

// Registering again replaces. A type registered under a second name is archived under that one,
// while the first name keeps its factory, so makeObject still accepts it.
void registerClass(const std::string& name, std::type_index type, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[name] = std::move(factory);
    r.names[type] = name;
}

Made makeObject(const std::string& name) {
    Factory factory;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(name);
        if (it == r.factories.end()) return {};
        // Copied out so that it runs after the lock is released: the mutex is not recursive, and a
        // factory that used the registry would otherwise block itself.
        factory = it->second;
    }
    return factory();
}
}  // namespace archive_detail

std::optional<std::string> archivableClassName(const Object& object) {
    auto& r = archive_detail::registry();
    std::lock_guard lock(r.mutex);
    // typeid gives the object's dynamic type, so a subclass needs its own registration and does
    // not pass under its base's name.
    auto it = r.names.find(std::type_index(typeid(object)));
    if (it == r.names.end()) return std::nullopt;
    return it->second;
}

bool isArchivableClassRegistered(const std::string& name) {
    auto& r = archive_detail::registry();
    std::lock_guard lock(r.mutex);
    return r.factories.count(name) > 0;
}

// Shared by the coders of one archiving call. `inProgress` holds the objects on the path from the
// root to the current value, not every object seen, so one used in two places is no cycle.
struct KeyedArchiver::State {
    std::optional<Error> error;
    std::unordered_set<const Object*> inProgress;

    void fail(long code, const std::string& message) {
        // The first error stays, as it names the cause; convert() stops descending once it is set.
        if (error) return;
        Dictionary info;
        info.set(kLocalizedDescriptionKey, message);
        error = Error(kArchiveErrorDomain, code, std::move(info));
    }
};

namespace {

using archive_detail::ArchivedObject;

// `v` with every archivable object replaced by its ArchivedObject.
Value convert(const Value& v, KeyedArchiver::State& state, int depth) {
    // After an error the results are just placeholders, so callers must check state.error before
    // using the tree.
    if (state.error) return {};
    // The root has depth 0, so a value at depth 256 passes and one at 257 fails. This also bounds
    // the recursion here and in Writer.
    if (depth > KeyedArchiver::kMaxDepth) {
        state.fail(kArchiveTooDeepError, "The archive is nested too deeply.");
        return {};
    }
    switch (v.type()) {
        case Value::Type::Array: {
            Array out;
            out.reserve(v.array()->size());
            for (const auto& e : *v.array()) out.push_back(convert(e, state, depth + 1));
            return out;
        }
        case Value::Type::Dictionary: {
            Dictionary out;
            out.reserve(v.dictionary()->size());
            for (const auto& [k, e] : *v.dictionary()) out.set(k, convert(e, state, depth + 1));
            return out;
        }
        case Value::Type::Object: {
            Ref<Object> object = v.object();
            auto* archivable = dynamic_cast<const Archivable*>(object.get());
            auto name = archivableClassName(*object);
            // Both are needed: Archivable supplies the fields, and the registration supplies the
            // name to find the class by when reading.
            if (!archivable || !name) {
                state.fail(kArchiveNotArchivableError,
                           "An object of class " + object->className() + " cannot be archived.");
                return {};
            }
            // insert() gives false when the object is already being encoded further up, so it has
            // reached itself; going on would recurse until the depth limit.
            if (!state.inProgress.insert(object.get()).second) {
                state.fail(kArchiveCycleError, "An object of class " + *name + " contains itself.");
                return {};
            }
            // The State lives on the stack of archivedDataWithRootObject, hence the deleter that
            // does nothing. A coder must not be kept beyond encodeWithCoder. Its fields count as
            // one level deeper than the object.
            KeyedArchiver coder(std::shared_ptr<KeyedArchiver::State>(&state, [](auto*) {}), depth + 1);
            archivable->encodeWithCoder(coder);
            // Taken out again so that a sibling may refer to the same object.
            state.inProgress.erase(object.get());
            return Value(make<ArchivedObject>(*name, coder.fields()));
        }
        default: return v;
    }
}

class Writer {
public:
    Data out;

    // Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes
    // 0xAC 0x02, and 0 a single zero byte.
    void varint(std::uint64_t n) {
        while (n >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(n));
    }
    // Lowest byte first by shifting, so the archive does not depend on the machine's byte order.
    void fixed(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void bytes(const void* p, std::size_t n) {
        // The length goes first, so contents may hold any byte and need no end mark.
        varint(n);
        auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
    void real(double d) {
        std::uint64_t bits;
        // memcpy is the defined way to get at a double's bits; reading through a cast pointer
        // would break the aliasing rules.
        std::memcpy(&bits, &d, sizeof bits);
        fixed(bits);
    }
    void fields(const Dictionary& d) {
        // The count precedes the pairs, so an empty dictionary is just a 0. Objects use the same
        // layout after their class name.
        varint(d.size());
        for (const auto& [k, v] : d) {
            text(k);
            value(v);
        }
    }

    // A tag byte, then what that type needs; null and booleans are the tag alone. The switch has
    // no default, so a new Value type needs a case here or it would write no tag and shift all
    // that follows.
    void value(const Value& v) {
        using namespace archive_detail;
        switch (v.type()) {
            case Value::Type::Null: out.push_back(kNull); break;
            case Value::Type::Bool: out.push_back(*v.boolean() ? kTrue : kFalse); break;
            case Value::Type::Integer:
                out.push_back(kInteger);
                fixed(static_cast<std::uint64_t>(*v.integer()));
                break;
            case Value::Type::Real:
                out.push_back(kReal);
                real(*v.real());
                break;
            case Value::Type::Text:
                out.push_back(kText);
                text(*v.text());
                break;
            case Value::Type::Data:
                out.push_back(kData);
                bytes(v.data()->data(), v.data()->size());
                break;
            case Value::Type::Date:
                out.push_back(kDate);
                real(v.date()->secondsSince1970);
                break;
            case Value::Type::Array:
                out.push_back(kArray);
                varint(v.array()->size());
                for (const auto& e : *v.array()) value(e);
                break;
            case Value::Type::Dictionary:
                out.push_back(kDictionary);
                fields(*v.dictionary());
                break;
            case Value::Type::Object: {
                auto archived = v.objectAs<ArchivedObject>();
                if (!archived) {  // convert() leaves only archived objects
                    out.push_back(kNull);
                    break;
                }
                out.push_back(kObject);
                text(archived->archivedClassName);
                fields(archived->fields);
                break;
            }
        }
    }
};

}  // namespace

KeyedArchiver::KeyedArchiver(std::shared_ptr<State> state, int depth) : state_(std::move(state)), depth_(depth) {}

void KeyedArchiver::encodeObjectForKey(const Value& object, const std::string& key) {
    if (object.isNull()) {
        // Removing, not just skipping, lets a null also undo an earlier value for the key. Nulls
        // inside arrays and dictionaries are kept.
        fields_.remove(key);
        return;
    }
    fields_.set(key, convert(object, *state_, depth_));
}

// Plain values hold no objects, so these setters store them without convert().
void KeyedArchiver::encodeBoolForKey(bool value, const std::string& key) { fields_.set(key, Value(value)); }
void KeyedArchiver::encodeInt32ForKey(std::int32_t value, const std::string& key) { fields_.set(key, Value(value)); }
void KeyedArchiver::encodeIntegerForKey(std::int64_t value, const std::string& key) {
    fields_.set(key, Value(static_cast<long long>(value)));
}
void KeyedArchiver::encodeDoubleForKey(double value, const std::string& key) { fields_.set(key, Value(value)); }

std::optional<Data> KeyedArchiver::archivedDataWithRootObject(const Value& root, Error* error) {
    State state;
    Value converted = convert(root, state, 0);
    // Checked before anything is written, since a failed conversion leaves nulls where values
    // belong.
    if (state.error) {
        storage_detail::logLine("KeyedArchiver: " + state.error->localizedDescription());
        if (error) *error = *state.error;
        return std::nullopt;
    }
    Writer writer;
    // Five bytes come before the root value: four of magic and one of version.
    writer.out.assign(archive_detail::kMagic, archive_detail::kMagic + 4);
    writer.out.push_back(kVersion);
    writer.value(converted);
    // `out` is a member, not a local variable, so without std::move it would be copied.
    return std::move(writer.out);
}

bool KeyedArchiver::archiveRootObjectToFile(const Value& root, const std::string& path, Error* error) {
    // The archive is complete in memory before the file is touched, so a value that cannot be
    // archived leaves the old file as it was. That failure has been logged already.
    auto data = archivedDataWithRootObject(root, error);
    if (!data) return false;
    // A local error, so the log line has its text even when the caller passed none. The caller
    // gets it in the file error domain, not the archive one.
    Error writeError;
    if (!FileManager::defaultManager()->writeData(*data, path, true, &writeError)) {
        storage_detail::logLine("KeyedArchiver: could not write " + path + ": " + writeError.localizedDescription());
        if (error) *error = writeError;
        return false;
    }
    return true;
}

}  // namespace os
