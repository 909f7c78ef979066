#pragma once
// The dynamic value type shared by JSON, property lists, user defaults, archives and user info.
// Value semantics: copying a Value copies its containers.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "os/base/Object.h"

namespace os {

struct Null {
    bool operator==(const Null&) const { return true; }
};

// A point in time: seconds since 1970-01-01 00:00:00 UTC, with fractions.
struct Date {
    double secondsSince1970 = 0;
    static constexpr double kReferenceDateOffset = 978307200.0;  // 2001-01-01 UTC
    double timeIntervalSinceReferenceDate() const { return secondsSince1970 - kReferenceDateOffset; }
    double timeIntervalSince(const Date& o) const { return secondsSince1970 - o.secondsSince1970; }
    Date addingTimeInterval(double s) const { return Date{secondsSince1970 + s}; }
    auto operator<=>(const Date&) const = default;
};

using Data = std::vector<std::uint8_t>;

class Value;
using Array = std::vector<Value>;

// A dictionary with text keys that keeps insertion order. Setting an existing key replaces
// its value in place (its position stays); removing keeps the order of the rest.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&& o) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    std::size_t size() const;
    bool empty() const;

    const Value* find(std::string_view key) const;  // nullptr when absent
    Value* find(std::string_view key);
    bool contains(std::string_view key) const;
    // The value, or a shared null Value when absent (use find() to tell absent from null).
    const Value& get(std::string_view key) const;
    Value& operator[](std::string_view key);  // inserts null when absent

    void set(std::string key, Value value);
    // Appends without looking for an existing key: for callers that know the key is new.
    void append(std::string key, Value value);
    // The same, building the value in place from Value constructor arguments; returns it.
    template <class... Args>
    Value& emplaceBack(std::string_view key, Args&&... args);
    bool remove(std::string_view key);  // false when absent
    void clear();
    void reserve(std::size_t n);

    std::vector<std::string> keys() const;
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    bool operator==(const Dictionary& o) const;  // same keys and equal values, order ignored

private:
    static constexpr std::size_t kIndexThreshold = 8;  // linear scan up to this many entries
    std::vector<Entry> entries_;
    struct Index;
    Index* index_ = nullptr;  // owned; built for larger dictionaries
    void indexLastEntry();    // after an append, when the dictionary is or becomes indexed; undoes it on failure
    void rebuildIndex();
    void rebuildIndexFor(std::size_t expected);
    static void destroy(Index* index);
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, Text, Data, Date, Array, Dictionary, Object };

    Value() : v_(Null{}) {}
    Value(std::nullptr_t) : v_(Null{}) {}
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    // Unsigned values keep their bits: above the int64 range they read back negative as integers
    // (formatting with an unsigned conversion relies on this).
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) {  // a null pointer gives null
        if (s) v_ = std::string(s);
    }
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::in_place_type<std::string>, s) {}
    Value(os::Data d) : v_(std::move(d)) {}
    Value(os::Date d) : v_(d) {}
    Value(os::Array a) : v_(std::move(a)) {}
    Value(os::Dictionary d) : v_(std::move(d)) {}
    Value(Ref<Object> o) : v_(std::move(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
    Value(Ref<T> o) : v_(Ref<Object>(std::move(o))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }  // bool is not a number
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Typed access: nullptr / nullopt when the value is of another kind.
    std::optional<bool> boolean() const;
    std::optional<std::int64_t> integer() const;
    std::optional<double> real() const;
    std::optional<double> number() const;  // an integer or a real, as a double
    const std::string* text() const { return std::get_if<std::string>(&v_); }
    const os::Data* data() const { return std::get_if<os::Data>(&v_); }
    const os::Date* date() const { return std::get_if<os::Date>(&v_); }
    const os::Array* array() const { return std::get_if<os::Array>(&v_); }
    os::Array* array() { return std::get_if<os::Array>(&v_); }
    const os::Dictionary* dictionary() const { return std::get_if<os::Dictionary>(&v_); }
    os::Dictionary* dictionary() { return std::get_if<os::Dictionary>(&v_); }
    Ref<Object> object() const;
    template <class T> Ref<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }

    // The platform's loose conversions (numbers, bools and texts; anything else gives 0/NO/"").
    std::int64_t integerValue() const;  // numbers truncate; texts by the leading-integer rule (64-bit)
    std::int32_t intValue() const;      // as integerValue, saturated to 32 bits
    double doubleValue() const;         // texts: the leading numeric prefix, else 0
    bool boolValue() const;             // texts: after blanks, a sign and zeros, Y/y/T/t/1-9 is true
    std::string stringValue() const;    // a text itself; other values their description

    // Printed form: integers "34", reals the shortest round-trip text ("0.0825", "4.5", "2015"),
    // booleans "1"/"0", null "(null)", texts as they are, containers in one fixed format.
    std::string description() const;

    bool operator==(const Value& o) const;  // deep; integers and reals compare numerically
    bool operator!=(const Value& o) const { return !(*this == o); }
    std::size_t hash() const;

    // Dictionary shortcuts: a shared null Value when this is not a dictionary or the key is absent.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;

private:
    std::variant<Null, bool, std::int64_t, double, std::string, os::Data, os::Date, os::Array, os::Dictionary,
                 Ref<Object>>
        v_;
};

// Dictionary members that need a complete Value (clang instantiates them eagerly).
inline std::size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline bool Dictionary::contains(std::string_view key) const { return find(key) != nullptr; }
inline Dictionary::iterator Dictionary::begin() { return entries_.begin(); }
inline Dictionary::iterator Dictionary::end() { return entries_.end(); }
inline Dictionary::const_iterator Dictionary::begin() const { return entries_.begin(); }
inline Dictionary::const_iterator Dictionary::end() const { return entries_.end(); }
inline Dictionary::Dictionary(Dictionary&& o) noexcept
    : entries_(std::move(o.entries_)), index_(std::exchange(o.index_, nullptr)) {}
inline Dictionary::~Dictionary() {
    if (index_) destroy(index_);
}
inline void Dictionary::append(std::string key, Value value) {
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_ || entries_.size() > kIndexThreshold) indexLastEntry();
}
template <class... Args>
inline Value& Dictionary::emplaceBack(std::string_view key, Args&&... args) {
    Entry& e = entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                     std::forward_as_tuple(std::forward<Args>(args)...));
    if (index_ || entries_.size() > kIndexThreshold) indexLastEntry();
    return e.second;
}

// The shared null Value.
const Value& nullValue();

// Leading-integer parse: skip blanks, take a sign and digits, stop at the first non-digit; else 0.
// Saturates at the bounds of the result type.
std::int64_t leadingInteger64(std::string_view text);
std::int32_t leadingInteger32(std::string_view text);
// Leading numeric prefix ("12.4 miles" -> 12.4), else 0.
double leadingDouble(std::string_view text);
// Strict integer: the whole text must be an optional sign and digits (" 34" -> nullopt).
std::optional<std::int64_t> strictInteger(std::string_view text);
// Shortest text that reads back as the same double ("0.0825", "4.5", "2015").
std::string shortestDoubleText(double d);

}  // namespace os
