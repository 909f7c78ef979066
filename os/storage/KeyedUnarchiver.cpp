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
    std::string out;
    for (char c : name.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (name.size() > 80) out += "...";
    return out;
}

class Reader {
public:
    Reader(const Data& data, const std::vector<std::string>* allowed) : p_(data.data()), end_(data.data() + data.size()) {
        if (allowed) allowed_.emplace(allowed->begin(), allowed->end());
    }

    std::optional<Value> archive() {
        if (static_cast<std::size_t>(end_ - p_) < 5 || std::memcmp(p_, archive_detail::kMagic, 4) != 0)
            return fail(kArchiveCorruptError, "The data is not a keyed archive.");
        if (p_[4] != KeyedArchiver::kVersion)
            return fail(kArchiveCorruptError, "The archive's version " + std::to_string(p_[4]) + " is not supported.");
        p_ += 5;
        auto root = value(0);
        if (!root) return std::nullopt;
        if (p_ != end_) return fail(kArchiveCorruptError, "The archive has bytes after its end.");
        return root;
    }

    std::optional<Error> error;

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::optional<std::unordered_set<std::string>> allowed_;

    std::nullopt_t fail(long code, const std::string& message) {
        if (!error) {
            Dictionary info;
            info.set(kLocalizedDescriptionKey, message);
            error = Error(kArchiveErrorDomain, code, std::move(info));
        }
        return std::nullopt;
    }
    std::nullopt_t truncated() { return fail(kArchiveCorruptError, "The archive is truncated or damaged."); }

    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    std::optional<std::uint64_t> varint() {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return truncated();
            std::uint8_t b = *p_++;
            if (shift == 63 && (b & 0x7E)) return truncated();
            n |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return n;
        }
        return truncated();
    }
    std::optional<std::uint64_t> fixed() {
        if (left() < 8) return truncated();
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return bits;
    }
    std::optional<double> real() {
        auto bits = fixed();
        if (!bits) return std::nullopt;
        double d;
        std::memcpy(&d, &*bits, sizeof d);
        return d;
    }
    // A length, checked against what is left (each counted item takes at least `minSize` bytes).
    std::optional<std::size_t> length(std::size_t minSize) {
        auto n = varint();
        if (!n) return std::nullopt;
        if (*n > left() / minSize) return truncated();
        return static_cast<std::size_t>(*n);
    }
    std::optional<std::string> text() {
        auto n = length(1);
        if (!n) return std::nullopt;
        std::string s(reinterpret_cast<const char*>(p_), *n);
        p_ += *n;
        return s;
    }
    std::optional<Dictionary> fields(int depth) {
        auto count = length(2);
        if (!count) return std::nullopt;
        Dictionary d;
        d.reserve(*count);
        for (std::size_t i = 0; i < *count; ++i) {
            auto key = text();
            if (!key) return std::nullopt;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            d.set(std::move(*key), std::move(*v));
        }
        return d;
    }

    std::optional<Value> value(int depth) {
        using namespace archive_detail;
        if (depth > KeyedArchiver::kMaxDepth) return fail(kArchiveCorruptError, "The archive is nested too deeply.");
        if (p_ == end_) return truncated();
        switch (*p_++) {
            case kNull: return Value();
            case kFalse: return Value(false);
            case kTrue: return Value(true);
            case kInteger: {
                auto bits = fixed();
                if (!bits) return std::nullopt;
                return Value(static_cast<long long>(static_cast<std::int64_t>(*bits)));
            }
            case kReal: {
                auto d = real();
                if (!d) return std::nullopt;
                return Value(*d);
            }
            case kDate: {
                auto d = real();
                if (!d) return std::nullopt;
                return Value(Date{*d});
            }
            case kText: {
                auto s = text();
                if (!s) return std::nullopt;
                return Value(std::move(*s));
            }
            case kData: {
                auto n = length(1);
                if (!n) return std::nullopt;
                Data bytes(p_, p_ + *n);
                p_ += *n;
                return Value(std::move(bytes));
            }
            case kArray: {
                auto count = length(1);
                if (!count) return std::nullopt;
                Array a;
                a.reserve(*count);
                for (std::size_t i = 0; i < *count; ++i) {
                    auto v = value(depth + 1);
                    if (!v) return std::nullopt;
                    a.push_back(std::move(*v));
                }
                return Value(std::move(a));
            }
            case kDictionary: {
                auto d = fields(depth);
                if (!d) return std::nullopt;
                return Value(std::move(*d));
            }
            case kObject: {
                auto name = text();
                if (!name) return std::nullopt;
                if (allowed_ && !allowed_->count(*name))
                    return fail(kArchiveUnexpectedClassError, "The archive holds an object of class " + printable(*name) +
                                                                  ", which is not allowed here.");
                auto d = fields(depth);
                if (!d) return std::nullopt;
                auto made = makeObject(*name);
                if (!made.object || !made.archivable)
                    return fail(kArchiveUnknownClassError,
                                "The archive holds an object of class " + printable(*name) + ", which is not registered.");
                KeyedUnarchiver coder(std::move(*d));
                if (!made.archivable->initWithCoder(coder)) return Value();
                return Value(made.object);
            }
            default: return truncated();
        }
    }
};

}  // namespace

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithData(const Data& data, Error* error) {
    Reader reader(data, nullptr);
    auto root = reader.archive();
    if (!root && reader.error) {
        storage_detail::logLine("KeyedUnarchiver: " + reader.error->localizedDescription());
        if (error) *error = *reader.error;
    }
    return root;
}

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithData(const Data& data,
                                                              const std::vector<std::string>& allowedClasses,
                                                              Error* error) {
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
            info.set(kUnderlyingErrorKey, readError.localizedDescription());
            *error = Error(kArchiveErrorDomain, kArchiveFileError, std::move(info));
        }
        return std::nullopt;
    }
    return unarchiveObjectWithData(*data, error);
}

void KeyedUnarchiver::refuseRoot(Error* error) {
    storage_detail::logLine("KeyedUnarchiver: the archive's root is not of the expected class");
    if (!error) return;
    Dictionary info;
    info.set(kLocalizedDescriptionKey, "The archive's root is not of the expected class.");
    *error = Error(kArchiveErrorDomain, kArchiveUnexpectedClassError, std::move(info));
}

Value KeyedUnarchiver::decodeObjectForKey(const std::string& key) const {
    if (const Value* v = fields_.find(key)) return *v;
    return Value();
}

std::optional<std::string> KeyedUnarchiver::decodeStringForKey(const std::string& key) const {
    if (const Value* v = fields_.find(key); v && v->text()) return *v->text();
    return std::nullopt;
}

bool KeyedUnarchiver::decodeBoolForKey(const std::string& key) const {
    const Value* v = fields_.find(key);
    if (!v) return false;
    if (auto b = v->boolean()) return *b;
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
    std::int64_t n = decodeIntegerForKey(key);
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(n);
}

double KeyedUnarchiver::decodeDoubleForKey(const std::string& key) const {
    const Value* v = fields_.find(key);
    if (!v) return 0;
    if (auto b = v->boolean()) return *b ? 1 : 0;
    if (auto n = v->number()) return *n;
    return 0;
}

}  // namespace os
