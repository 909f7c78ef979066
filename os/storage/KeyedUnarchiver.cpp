/*
 * Turns the bytes of a keyed archive back into a tree of values and lets each remade object read
 * its own fields. A recursive Reader moves one cursor over a short header and then tagged values,
 * handing each finished value to a small functor that builds it in its place. An object's fields
 * are read in full first, then wrapped in a KeyedUnarchiver that goes to the new object's
 * initWithCoder, where the decode methods look them up by key. The first failure is kept in the
 * Reader and ends the read, so a caller gets the whole tree or nullopt.
 */
#include "os/storage/KeyedUnarchiver.h"

#include <cstring>
#include <limits>
#include <unordered_set>

#include "os/storage/ArchiveFormat.h"
#include "os/storage/FileManager.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/StorageLog.h"

namespace os {

namespace {

// A class name read from the archive, safe to put in a log line.
std::string printable(const std::string& name) {
    // The cut counts bytes, so a 100-byte name gives its first 80 and "...". Control characters
    // such as a newline become "?", which keeps the log entry on one line.
    std::string out;
    for (char c : name.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (name.size() > 80) out += "...";
    return out;
}

// Holds bare pointers into the caller's Data, which must outlive the Reader and stay unchanged.
// Each step checks what is left before it moves p_, so p_ does not pass end_.
class Reader {
public:
    Reader(const Data& data, const std::vector<std::string>* allowed) : p_(data.data()), end_(data.data() + data.size()) {
        // A null list leaves allowed_ unset, which lets in any registered class. An empty list
        // sets it and refuses every object, while plain values still read.
        if (allowed) allowed_.emplace(allowed->begin(), allowed->end());
    }

    std::optional<Value> archive() {
        std::optional<Value> root;
        if (static_cast<std::size_t>(end_ - p_) < 5 || std::memcmp(p_, archive_detail::kMagic, 4) != 0) {
            fail(kArchiveCorruptError, "The data is not a keyed archive.");
        } else if (p_[4] != KeyedArchiver::kVersion) {
            fail(kArchiveCorruptError, "The archive's version " + std::to_string(p_[4]) + " is not supported.");
        } else {
            p_ += 5;
            // Leftover bytes are found when root is already filled, which is why root is reset
            // below whenever error is set.
            if (value(0, RootPut{root}) && p_ != end_) fail(kArchiveCorruptError, "The archive has bytes after its end.");
        }
        if (error) root.reset();
        return root;
    }

    std::optional<Error> error;

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::optional<std::unordered_set<std::string>> allowed_;

    // Where a read value goes, built in place from Value constructor arguments.
    struct RootPut {
        std::optional<Value>& out;
        template <class... A> void operator()(A&&... args) { out.emplace(std::forward<A>(args)...); }
    };
    struct ArrayPut {
        Array& array;
        template <class... A> void operator()(A&&... args) { array.emplace_back(std::forward<A>(args)...); }
    };
    // A repeated key keeps its first place and takes the last value.
    struct FieldPut {
        Dictionary& dictionary;
        std::string_view key;
        template <class... A> void operator()(A&&... args) {
            if (Value* v = dictionary.find(key)) *v = Value(std::forward<A>(args)...);
            else dictionary.emplaceBack(key, std::forward<A>(args)...);
        }
    };

    bool fail(long code, const std::string& message) {
        // A later call leaves the first error in place. The false result lets callers fail and
        // return in one statement.
        if (!error) {
            Dictionary info;
            info.set(kLocalizedDescriptionKey, message);
            error = Error(kArchiveErrorDomain, code, std::move(info));
        }
        return false;
    }
    bool truncated() { return fail(kArchiveCorruptError, "The archive is truncated or damaged."); }

    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    // Reads seven bits a byte, lowest group first, with the top bit saying that more follow: AC 02
    // gives 0x2C + (2 << 7) = 300.
    bool varint(std::uint64_t& n) {
        n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return truncated();
            std::uint8_t b = *p_++;
            // The tenth byte lands at bit 63, so just its lowest bit still fits in 64 bits. A
            // higher value bit is refused instead of being shifted out unnoticed.
            if (shift == 63 && (b & 0x7E)) return truncated();
            n |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return truncated();
    }
    // Puts eight little-endian bytes together by shifting, so the result does not depend on the
    // host's byte order.
    bool fixed(std::uint64_t& bits) {
        if (left() < 8) return truncated();
        bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return true;
    }
    bool real(double& d) {
        std::uint64_t bits;
        if (!fixed(bits)) return false;
        // Copies the bit pattern unchanged, which keeps infinities and NaN and avoids reading an
        // integer through a double pointer.
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }
    // A length, checked against what is left (each counted item takes at least `minSize` bytes).
    bool length(std::size_t minSize, std::size_t& out) {
        std::uint64_t n;
        if (!varint(n)) return false;
        // Dividing avoids the overflow that n * minSize could have. With 10 bytes left and minSize
        // 2, a count of 5 passes and 6 fails, so a damaged count cannot make the callers reserve
        // more items than the bytes could hold.
        if (n > left() / minSize) return truncated();
        out = static_cast<std::size_t>(n);
        return true;
    }
    // Text in the archive's bytes, valid while they are.
    bool text(std::string_view& out) {
        std::size_t n;
        if (!length(1, n)) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    bool fields(int depth, Dictionary& d) {
        std::size_t count;
        // A field takes at least two bytes: one for the key's length and one for the value's tag.
        if (!length(2, count)) return false;
        d.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view key;
            if (!text(key)) return false;
            if (!value(depth + 1, FieldPut{d, key})) return false;
        }
        return true;
    }

    // Reads one tagged value and calls put once, after the value is complete. On false nothing was
    // put for this value, and containers half built further up are dropped as the calls return.
    template <class Put> bool value(int depth, Put put) {
        using namespace archive_detail;
        // The root is at depth 0 and contents are one deeper than their container. The limit
        // bounds the recursion, and so the stack a deeply nested archive can use.
        if (depth > KeyedArchiver::kMaxDepth) return fail(kArchiveCorruptError, "The archive is nested too deeply.");
        if (p_ == end_) return truncated();
        switch (*p_++) {
            case kNull: put(); return true;
            case kFalse: put(false); return true;
            case kTrue: put(true); return true;
            case kInteger: {
                std::uint64_t bits;
                if (!fixed(bits)) return false;
                // The unsigned bits are taken as two's complement, so eight FF bytes read as -1.
                put(static_cast<long long>(static_cast<std::int64_t>(bits)));
                return true;
            }
            case kReal: {
                double d;
                if (!real(d)) return false;
                put(d);
                return true;
            }
            case kDate: {
                double d;
                if (!real(d)) return false;
                put(Date{d});
                return true;
            }
            case kText: {
                std::string_view s;
                if (!text(s)) return false;
                put(s);
                return true;
            }
            case kData: {
                std::size_t n;
                if (!length(1, n)) return false;
                Data bytes(p_, p_ + n);
                p_ += n;
                put(std::move(bytes));
                return true;
            }
            case kArray: {
                std::size_t count;
                // One byte is the least an item can take, since null, false and true are a bare
                // tag.
                if (!length(1, count)) return false;
                Array a;
                a.reserve(count);
                for (std::size_t i = 0; i < count; ++i)
                    if (!value(depth + 1, ArrayPut{a})) return false;
                put(std::move(a));
                return true;
            }
            case kDictionary: {
                Dictionary d;
                if (!fields(depth, d)) return false;
                put(std::move(d));
                return true;
            }
            case kObject: {
                std::string_view nameView;
                if (!text(nameView)) return false;
                std::string name(nameView);
                // Checked before the fields are read and before makeObject runs, so no instance of
                // a refused class is created.
                if (allowed_ && !allowed_->count(name))
                    return fail(kArchiveUnexpectedClassError, "The archive holds an object of class " + printable(name) +
                                                                  ", which is not allowed here.");
                Dictionary d;
                // Nested objects are remade during this call, so an object's initWithCoder finds
                // its inner objects already made.
                if (!fields(depth, d)) return false;
                auto made = makeObject(name);
                // Both parts are needed: the object to put in the tree and its archivable side to
                // call initWithCoder on.
                if (!made.object || !made.archivable)
                    return fail(kArchiveUnknownClassError,
                                "The archive holds an object of class " + printable(name) + ", which is not registered.");
                KeyedUnarchiver coder(std::move(d));
                // An object that declines its fields becomes null in its place, and reading goes
                // on without an error. The coder lives just for this call, so an object must not
                // keep a reference to it.
                if (!made.archivable->initWithCoder(coder)) put();
                else put(made.object);
                return true;
            }
            default: return truncated();
        }
    }
};

}  // namespace

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithData(const Data& data, Error* error) {
    Reader reader(data, nullptr);
    auto root = reader.archive();
    // The failure is logged even when the caller passes no error pointer. On success *error is
    // left untouched, so the result tells the outcome, not the Error.
    if (!root && reader.error) {
        storage_detail::logLine("KeyedUnarchiver: " + reader.error->localizedDescription());
        if (error) *error = *reader.error;
    }
    return root;
}

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithData(const Data& data,
                                                              const std::vector<std::string>& allowedClasses,
                                                              Error* error) {
    // The list applies at every depth: an allowed object that holds one of an unlisted class fails
    // the whole read.
    Reader reader(data, &allowedClasses);
    auto root = reader.archive();
    if (!root && reader.error) {
        storage_detail::logLine("KeyedUnarchiver: " + reader.error->localizedDescription());
        if (error) *error = *reader.error;
    }
    return root;
}

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithFile(const std::string& path, Error* error) {
    Error readError;
    auto data = FileManager::defaultManager()->contentsAtPath(path, &readError);
    if (!data) {
        if (error) {
            Dictionary info;
            info.set(kLocalizedDescriptionKey, "The archive " + path + " could not be read.");
            // Stores the read error's description as text, not the Error itself.
            info.set(kUnderlyingErrorKey, readError.localizedDescription());
            *error = Error(kArchiveErrorDomain, kArchiveFileError, std::move(info));
        }
        return std::nullopt;
    }
    // This overload has no class list, so a file may hold objects of any registered class.
    return unarchiveObjectWithData(*data, error);
}

// Called by unarchivedObjectOfClass when the archive was read well but its root is not a T.
void KeyedUnarchiver::refuseRoot(Error* error) {
    storage_detail::logLine("KeyedUnarchiver: the archive's root is not of the expected class");
    if (!error) return;
    Dictionary info;
    info.set(kLocalizedDescriptionKey, "The archive's root is not of the expected class.");
    *error = Error(kArchiveErrorDomain, kArchiveUnexpectedClassError, std::move(info));
}

Value KeyedUnarchiver::decodeObjectForKey(const std::string& key) const {
    // A stored null and a missing key give the same result; containsValueForKey tells them apart.
    if (const Value* v = fields_.find(key)) return *v;
    return Value();
}

std::optional<std::string> KeyedUnarchiver::decodeStringForKey(const std::string& key) const {
    // Nothing is converted: a number stored under the key gives nullopt, not its digits.
    if (const Value* v = fields_.find(key); v && v->text()) return *v->text();
    return std::nullopt;
}

bool KeyedUnarchiver::decodeBoolForKey(const std::string& key) const {
    const Value* v = fields_.find(key);
    if (!v) return false;
    if (auto b = v->boolean()) return *b;
    // Anything but zero is true, so 0.5 gives true.
    if (auto n = v->number()) return *n != 0;
    return false;
}

std::int64_t KeyedUnarchiver::decodeIntegerForKey(const std::string& key) const {
    const Value* v = fields_.find(key);
    if (!v) return 0;
    if (auto b = v->boolean()) return *b ? 1 : 0;
    return v->isNumber() ? v->integerValue() : 0;
}

std::int32_t KeyedUnarchiver::decodeInt32ForKey(const std::string& key) const {
    // Takes its conversions from decodeIntegerForKey, then limits the result before the cast:
    // 3000000000 gives 2147483647 instead of wrapping to a negative number.
    std::int64_t n = decodeIntegerForKey(key);
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(n);
}

double KeyedUnarchiver::decodeDoubleForKey(const std::string& key) const {
    const Value* v = fields_.find(key);
    if (!v) return 0;
    // A stored true reads as 1, the same as in decodeIntegerForKey.
    if (auto b = v->boolean()) return *b ? 1 : 0;
    if (auto n = v->number()) return *n;
    return 0;
}

}  // namespace os
