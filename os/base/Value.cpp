/*
 * Implements an insertion-ordered dictionary, a variant value that can hold one, and the number
 * and text conversions the value uses. Dictionary entries sit in a vector that is searched
 * linearly while small; past a threshold, or after a large reservation, a hash index maps keys to
 * vector positions, so code that shifts entries must also rebuild the index. Numeric getters
 * switch on the held type and pass text to the leading-number parsers, while descriptions recurse
 * through nested containers. Equality and hashing share one test for integral doubles, so that
 * equal numbers hash alike. Lookups of missing keys return a shared null value.
 */
#include "os/base/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

namespace os {

// ---------------------------------------------------------------------------------------------
// Dictionary

namespace {

// Insertion and lookup both hash through here; if they differed, stored keys would not be found.
inline std::size_t hashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

// Open-addressing table of entry positions. Each slot keeps the position + 1 (0 marks an empty
// slot) and the high bits of the key's hash, so most probes never touch the entries.
struct Dictionary::Index {
    struct Slot {
        std::uint32_t position = 0;
        std::uint32_t tag = 0;
    };
    // At least one slot must stay empty, because probing stops only at an empty slot or a match.
    std::vector<Slot> slots;
    // Slot count minus one. It works as a wrap-around mask only because the capacity is a power of
    // two.
    std::size_t mask = 0;

    // Takes the upper half of a 64-bit hash, since the low bits already choose the starting slot.
    // A tag match is only a hint, and the key itself is still compared.
    static std::uint32_t tagOf(std::size_t h) { return static_cast<std::uint32_t>(h >> 32) | 1u; }

    // Capacity must be a nonzero power of two. The slots are assigned before the mask, so a failed
    // allocation doesn't leave a mask for a table that was never made.
    void reset(std::size_t capacity) {
        slots.assign(capacity, Slot{});
        mask = capacity - 1;
    }
    // Linear probing without a duplicate check: the caller must know that the key is not in the
    // table and that a slot is free.
    void insert(std::string_view key, std::size_t position) {
        const std::size_t h = hashKey(key);
        std::size_t i = h & mask;
        while (slots[i].position != 0) i = (i + 1) & mask;
        slots[i] = Slot{static_cast<std::uint32_t>(position + 1), tagOf(h)};
    }
    // Returns the entry's position, or -1. The entries passed in must be the ones the index was
    // built from. Stopping at the first empty slot is correct because slots are never emptied one
    // by one; removal rebuilds the whole table.
    std::ptrdiff_t lookup(const std::vector<Entry>& entries, std::string_view key) const {
        const std::size_t h = hashKey(key);
        const std::uint32_t tag = tagOf(h);
        std::size_t i = h & mask;
        while (const std::uint32_t p = slots[i].position) {
            if (slots[i].tag == tag && entries[p - 1].first == key) return static_cast<std::ptrdiff_t>(p - 1);
            i = (i + 1) & mask;
        }
        return -1;
    }
};

// Index is defined in this source file, so the delete has to be here, where the type is complete.
void Dictionary::destroy(Index* index) { delete index; }

// Going through set means a repeated key keeps its first place but takes the last value: {a:1,
// b:2, a:3} becomes a:3, b:2.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const auto& e : entries) set(e.first, e.second);
}
// The index can be copied as it stands because it holds positions, not pointers, and the copied
// entries have the same order.
Dictionary::Dictionary(const Dictionary& o) : entries_(o.entries_), index_(o.index_ ? new Index(*o.index_) : nullptr) {}
Dictionary& Dictionary::operator=(const Dictionary& o) {
    if (this != &o) *this = Dictionary(o);  // entries and index change together or not at all
    return *this;
}
// Entries and index move together, since the positions mean nothing without their vector. The
// source gives up its index, so the two objects never own the same one.
Dictionary& Dictionary::operator=(Dictionary&& o) noexcept {
    if (this != &o) {
        entries_ = std::move(o.entries_);
        delete index_;
        index_ = std::exchange(o.index_, nullptr);
    }
    return *this;
}

void Dictionary::rebuildIndex() { rebuildIndexFor(entries_.size()); }

// The index covers every entry and has room for `expected` before it must grow.
void Dictionary::rebuildIndexFor(std::size_t expected) {
    // A small dictionary drops its index, and find then falls back to the linear scan.
    if (expected <= kIndexThreshold) {
        delete index_;
        index_ = nullptr;
        return;
    }
    // Doubling from 32 keeps the capacity a power of two and the table at most half full. For 100
    // entries the bound is 202, so the loop stops at 256.
    std::size_t capacity = 32;
    while (capacity < std::max(expected, entries_.size()) * 2 + 2) capacity *= 2;
    // An existing index is reused, so on failure only a newly allocated one may be deleted; the
    // other still belongs to index_.
    Index* index = index_ ? index_ : new Index();
    try {
        index->reset(capacity);  // an index it cannot grow is left as it was
    } catch (...) {
        if (index != index_) delete index;
        throw;
    }
    index_ = index;
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->insert(entries_[i].first, i);
}

// Call this right after appending an entry whose key is new. It either adds that entry to the
// index or rebuilds the index around all entries.
void Dictionary::indexLastEntry() {
    // The same bound as in rebuildIndexFor. With 64 slots the 31st entry still fits (31 * 2 + 2 =
    // 64), while the 32nd needs 66 and forces a rebuild to 128.
    if (index_ && (entries_.size() * 2 + 2) <= index_->slots.size()) {
        index_->insert(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() > kIndexThreshold) {
        try {
            rebuildIndex();  // leaves the old index (or none) when it cannot allocate
        } catch (...) {
            // Takes the new entry back out, so a failed insertion leaves no entry that the index
            // doesn't know.
            entries_.pop_back();
            throw;
        }
    }
}

// The returned pointer refers into the entry vector, so it is valid only until entries are added,
// removed or reallocated. Null means the key is absent, which differs from a key holding a null
// value.
const Value* Dictionary::find(std::string_view key) const {
    if (index_) {
        std::ptrdiff_t i = index_->lookup(entries_, key);
        return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
    }
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// Shares the const search. Casting const away is allowed because this overload runs on a non-const
// dictionary.
Value* Dictionary::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Dictionary*>(this)->find(key));
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

// A missing key is appended with a null value, so even reading through this operator can grow the
// dictionary; get and find don't. A later insertion may invalidate the reference.
Value& Dictionary::operator[](std::string_view key) {
    if (Value* v = find(key)) return *v;
    append(std::string(key), Value());
    return entries_.back().second;
}

// Overwriting leaves the key and its position unchanged, so the index needs no update.
void Dictionary::set(std::string key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    append(std::move(key), std::move(value));
}

// Keeps the order of the remaining entries, at a cost linear in their number.
bool Dictionary::remove(std::string_view key) {
    std::ptrdiff_t pos = -1;
    if (index_) {
        pos = index_->lookup(entries_, key);
    } else {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) {
                pos = static_cast<std::ptrdiff_t>(i);
                break;
            }
    }
    if (pos < 0) return false;
    entries_.erase(entries_.begin() + pos);
    // Erasing shifted every later entry down by one, so the stored positions past that point are
    // stale.
    if (index_) rebuildIndex();
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    delete index_;
    index_ = nullptr;
}

void Dictionary::reserve(std::size_t n) {
    entries_.reserve(n);
    // Large reservations size the index at once; small ones let it grow with the entries.
    if (n > 64 && (!index_ || index_->slots.size() < n * 2 + 2)) rebuildIndexFor(n);
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

// Order is ignored. Keys are unique within a dictionary, so equal sizes plus a match for each key
// here leave no room for extra keys in the other one.
bool Dictionary::operator==(const Dictionary& o) const {
    if (size() != o.size()) return false;
    for (const auto& [key, value] : entries_) {
        const Value* other = o.find(key);
        if (!other || !(*other == value)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Free conversions

namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view t, std::size_t i = 0) {
    while (i < t.size() && isBlank(t[i])) ++i;
    return i;
}

}  // namespace

// Parses blanks, an optional sign and then digits, ignoring whatever follows: " -12abc" gives -12,
// and text without leading digits gives 0. Values out of range clamp to the nearest limit.
std::int64_t leadingInteger64(std::string_view t) {
    std::size_t i = skipBlanks(t);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    constexpr std::uint64_t kMaxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative range reaches one further than the positive, so the magnitude may be 2^63 when
    // a minus sign was read.
    const std::uint64_t limit = negative ? kMaxPos + 1 : kMaxPos;
    std::uint64_t acc = 0;
    bool saturated = false;
    for (; i < t.size() && isDigit(t[i]); ++i) {
        if (saturated) continue;
        std::uint64_t d = static_cast<std::uint64_t>(t[i] - '0');
        // Tests for overflow before multiplying. With acc at 922337203685477580, a positive number
        // may still take the digit 7, but 8 lowers the quotient to 922337203685477579 and
        // saturates.
        if (acc > (limit - d) / 10) {
            acc = limit;
            saturated = true;
        } else {
            acc = acc * 10 + d;
        }
    }
    // A magnitude of 2^63 doesn't fit in a signed 64-bit integer, so it can't be cast and negated
    // like the others.
    if (negative) return acc == kMaxPos + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(acc);
    return static_cast<std::int64_t>(acc);
}

// Clamps instead of wrapping: "3000000000" gives 2147483647.
std::int32_t leadingInteger32(std::string_view t) {
    std::int64_t v = leadingInteger64(t);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Scans the longest numeric prefix by hand, then converts only that part. Since a digit is
// required, words such as "inf" and "nan" give 0, while ".5" and "5." are accepted.
double leadingDouble(std::string_view t) {
    std::size_t i = skipBlanks(t);
    std::size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // The exponent counts only if a digit follows it, so "2e+x" is read as 2 and the rest is
        // ignored.
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && isDigit(t[j])) {
            while (j < t.size() && isDigit(t[j])) ++j;
            i = j;
        }
    }
    std::string_view num = t.substr(start, i - start);
    bool negative = false;
    // std::from_chars rejects a leading plus, so the sign is stripped here and applied at the end.
    if (num.front() == '+' || num.front() == '-') {
        negative = num.front() == '-';
        num.remove_prefix(1);
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves d unchanged when the result is out of range. strtod needs a terminated
        // string, which a view doesn't guarantee, hence the copy.
        std::string copy(num);
        d = std::strtod(copy.c_str(), nullptr);  // gives HUGE_VAL or 0 with the right magnitude
    } else if (ec != std::errc()) {
        return 0;
    }
    (void)ptr;
    return negative ? -d : d;
}

// Unlike the leading-number parsers, this accepts the whole text or nothing: blanks, trailing
// characters, a lone sign and out-of-range values all give nullopt.
std::optional<std::int64_t> strictInteger(std::string_view t) {
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') ++i;
    if (i == t.size()) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!isDigit(t[j])) return std::nullopt;
    // Drops only a plus, because from_chars handles a minus itself and must see it to accept the
    // smallest 64-bit value.
    std::string_view digits = t.substr(t[0] == '+' ? 1 : 0);
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return v;
}

// Without a precision argument, std::to_chars writes the shortest text that reads back as the same
// double, so 0.1 gives "0.1" and 3.0 gives "3".
std::string shortestDoubleText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

// One shared instance lets lookups return a reference even when there is nothing to refer to.
const Value& nullValue() {
    static const Value kNull;
    return kNull;
}

// ---------------------------------------------------------------------------------------------
// Value

std::optional<bool> Value::boolean() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return std::nullopt;
}
std::optional<std::int64_t> Value::integer() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    return std::nullopt;
}
std::optional<double> Value::real() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    return std::nullopt;
}
// Widens integers to double, so magnitudes above 2^53 may be rounded. Booleans and numeric text
// are not treated as numbers here.
std::optional<double> Value::number() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v_)) return *p;
    return std::nullopt;
}
Ref<Object> Value::object() const {
    if (auto p = std::get_if<Ref<Object>>(&v_)) return *p;
    return nullptr;
}

namespace {

// Casting NaN or an out-of-range double to an integer is undefined behavior, so those cases are
// settled first. The upper literal rounds to 2^63 as a double, which is why the test is >= and not
// >.
std::int64_t saturatingTruncate(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Skips blanks, one sign and leading zeros, then lets a single character decide: "-07" and "yes"
// are true, "000" and "no" are false.
bool textBoolValue(std::string_view t) {
    std::size_t i = skipBlanks(t);
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && t[i] == '0') ++i;
    if (i >= t.size()) return false;
    char c = t[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

// Types with no numeric reading, such as null, dates and containers, give 0, so a caller can't
// tell them from a real zero.
std::int64_t Value::integerValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<std::int64_t>(v_);
        case Type::Real: return saturatingTruncate(std::get<double>(v_));
        case Type::Text: return leadingInteger64(std::get<std::string>(v_));
        default: return 0;
    }
}

std::int32_t Value::intValue() const {
    std::int64_t v = integerValue();
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::Text: return leadingDouble(std::get<std::string>(v_));
        default: return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<std::int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0;
        case Type::Text: return textBoolValue(std::get<std::string>(v_));
        default: return false;
    }
}

// Text comes back unchanged and unquoted; the other types use their description.
std::string Value::stringValue() const {
    if (auto p = text()) return *p;
    return description();
}

namespace {

// Texts inside containers are quoted unless they are plain words.
bool needsQuotes(const std::string& s) {
    if (s.empty()) return true;
    // The unsigned type keeps bytes of 0x80 and above positive; they match no range below, so
    // non-ASCII text is quoted.
    for (unsigned char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '$' || c == '/' || c == ':' || c == '-';
        if (!plain) return true;
    }
    return false;
}

// Escapes quotes, backslashes, newlines, tabs and returns. Other bytes pass through as they are,
// so UTF-8 sequences stay intact.
void appendQuoted(std::string& out, const std::string& s) {
    if (!needsQuotes(s)) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    out += '"';
}

void appendIndent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

std::string dateText(const Date& d) {
    // Years 0001 to 9999 only; anything else (and NaN) has no calendar text here.
    if (!(d.secondsSince1970 > -62135596800.0 && d.secondsSince1970 < 253402300800.0)) return "(invalid date)";
    // Rounds down so that times before 1970 fall in the right second: -0.5 becomes -1, shown as
    // 23:59:59 on 1969-12-31, where a plain cast would give 1970-01-01.
    double whole = std::floor(d.secondsSince1970);
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S +0000", &tm);
    return buf;
}

// Appends to one shared string while recursing. Level sets the indentation, and nested is false
// only for the outermost value, so top-level text appears bare and text inside containers is
// quoted when needed.
void describe(const Value& v, std::string& out, int level, bool nested) {
    switch (v.type()) {
        case Value::Type::Null: out += "(null)"; break;
        case Value::Type::Bool: out += *v.boolean() ? "1" : "0"; break;
        case Value::Type::Integer: out += std::to_string(*v.integer()); break;
        case Value::Type::Real: out += shortestDoubleText(*v.real()); break;
        case Value::Type::Text:
            if (nested) appendQuoted(out, *v.text());
            else out += *v.text();
            break;
        case Value::Type::Data: {
            static const char* hex = "0123456789abcdef";
            out += '<';
            const auto& bytes = *v.data();
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Puts a space before every fifth byte: 01 02 03 04 05 is written as <01020304
                // 05>.
                if (i && i % 4 == 0) out += ' ';
                out += hex[bytes[i] >> 4];
                out += hex[bytes[i] & 15];
            }
            out += '>';
            break;
        }
        case Value::Type::Date: out += dateText(*v.date()); break;
        case Value::Type::Array: {
            out += "(\n";
            const auto& a = *v.array();
            for (std::size_t i = 0; i < a.size(); ++i) {
                appendIndent(out, level + 1);
                describe(a[i], out, level + 1, true);
                // Array elements are separated by commas with none after the last, whereas each
                // dictionary entry below ends with a semicolon.
                if (i + 1 < a.size()) out += ',';
                out += '\n';
            }
            appendIndent(out, level);
            out += ')';
            break;
        }
        case Value::Type::Dictionary: {
            out += "{\n";
            for (const auto& [key, value] : *v.dictionary()) {
                appendIndent(out, level + 1);
                appendQuoted(out, key);
                out += " = ";
                describe(value, out, level + 1, true);
                out += ";\n";
            }
            appendIndent(out, level);
            out += '}';
            break;
        }
        case Value::Type::Object: {
            auto o = v.object();
            out += o ? o->description() : "(null)";
            break;
        }
    }
}

// Integral doubles within range compare (and hash) as integers.
std::optional<std::int64_t> exactInteger(double d) {
    // Written as a negated range test so that NaN fails it too. The upper bound is exclusive
    // because 2^63 itself doesn't fit in the result.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    if (std::trunc(d) != d) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// Folds high bits into low ones, so that nearby inputs such as consecutive integers give widely
// different hashes.
inline std::size_t mix(std::size_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

std::string Value::description() const {
    std::string out;
    describe(*this, out, 0, false);
    return out;
}

// Values of different types are unequal except for an integer and a real of the same exact value;
// a boolean true doesn't equal the integer 1.
bool Value::operator==(const Value& o) const {
    Type a = type(), b = o.type();
    if (a != b) {
        if (a == Type::Integer && b == Type::Real) {
            // Compares as integers, not as doubles: 2^53 + 1 converted to double would round to
            // 2^53 and wrongly equal it.
            auto e = exactInteger(std::get<double>(o.v_));
            return e && *e == std::get<std::int64_t>(v_);
        }
        if (a == Type::Real && b == Type::Integer) return o == *this;
        return false;
    }
    switch (a) {
        case Type::Null: return true;
        case Type::Bool: return std::get<bool>(v_) == std::get<bool>(o.v_);
        case Type::Integer: return std::get<std::int64_t>(v_) == std::get<std::int64_t>(o.v_);
        case Type::Real: return std::get<double>(v_) == std::get<double>(o.v_);
        case Type::Text: return std::get<std::string>(v_) == std::get<std::string>(o.v_);
        case Type::Data: return std::get<os::Data>(v_) == std::get<os::Data>(o.v_);
        case Type::Date: return std::get<os::Date>(v_) == std::get<os::Date>(o.v_);
        case Type::Array: return std::get<os::Array>(v_) == std::get<os::Array>(o.v_);
        case Type::Dictionary: return std::get<os::Dictionary>(v_) == std::get<os::Dictionary>(o.v_);
        case Type::Object: return Object::isEqual(std::get<Ref<Object>>(v_), std::get<Ref<Object>>(o.v_));
    }
    return false;
}

// Must agree with operator==: any change to what counts as equal needs the matching change here.
std::size_t Value::hash() const {
    switch (type()) {
        case Type::Null: return 0x9e3779b97f4a7c15ULL;
        case Type::Bool: return std::get<bool>(v_) ? 0x51 : 0x50;
        case Type::Integer: return mix(static_cast<std::size_t>(std::get<std::int64_t>(v_)));
        case Type::Real: {
            double d = std::get<double>(v_);
            // Real 3.0 equals integer 3, so both must hash as mix(3). Negative zero also becomes
            // integer 0 here.
            if (auto e = exactInteger(d)) return mix(static_cast<std::size_t>(*e));
            return mix(std::hash<double>{}(d));
        }
        case Type::Text: return std::hash<std::string>{}(std::get<std::string>(v_));
        case Type::Data: {
            const auto& d = std::get<os::Data>(v_);
            return std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
        }
        case Type::Date: {
            double s = std::get<os::Date>(v_).secondsSince1970;
            // Negative zero is replaced by 0.0, so both zeros hash alike.
            return mix(std::hash<double>{}(s == 0 ? 0.0 : s)) ^ 0xd;
        }
        case Type::Array: {
            std::size_t h = 0xa5;
            // Multiplying the running hash before adding makes element order matter, as it does in
            // array equality.
            for (const auto& e : std::get<os::Array>(v_)) h = mix(h * 31 + e.hash());
            return h;
        }
        case Type::Dictionary: {
            // Order-independent, as equality ignores order.
            std::size_t h = 0xd1c7;
            for (const auto& [k, v] : std::get<os::Dictionary>(v_))
                h += mix(std::hash<std::string>{}(k) * 31 + v.hash());
            return h;
        }
        case Type::Object: {
            const auto& o = std::get<Ref<Object>>(v_);
            return o ? o->hash() : 0;
        }
    }
    return 0;
}

// Never fails: a non-dictionary or a missing key gives the shared null value, so lookups such as
// v["a"]["b"] can be chained without checks.
const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

const Value* Value::find(std::string_view key) const {
    if (auto d = dictionary()) return d->find(key);
    return nullptr;
}

}  // namespace os
