/*
 * Converts between XML property list text and Value trees. Parsing lets pugixml build a document,
 * checks that <plist> holds exactly one value, and walks it with a recursive Reader; writing walks
 * the Value with a recursive Writer that appends one indented line at a time. Both sides stop at
 * the same depth limit and at the first failure, giving nullopt and an Error if the caller asked
 * for one. Dates pass through a pair of calendar functions that count days from 1970.
 */
#include "os/storage/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "os/storage/Base64.h"

namespace os {

const char* const kPropertyListErrorDomain = "PropertyListErrorDomain";

namespace {

void setError(Error* error, long code, const std::string& message) {
    if (!error) return;
    Dictionary info;
    info.set(kLocalizedDescriptionKey, message);
    *error = Error(kPropertyListErrorDomain, code, std::move(info));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years. January of year 0 counts
    // as year -1, which must be in era -1 with yoe 399, not in era 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil. Day 0 gives era 4, doe 135080, yoe 369 and doy 306, then mp 10 and
// d 1, which is 1 January; the last line moves January and February into the next year, 1970.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // count as a new year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into s, so a caller that passes a temporary string must use it within the
// same expression or copy it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one document and reports at most one error. A nullopt from a nested read means that the
// error is already set, so the callers above pass it on without a message of their own.
class Reader {
public:
    explicit Reader(Error* error) : error_(error) {}

    std::optional<Value> read(pugi::xml_node node, int depth) {
        // The value inside <plist> is at depth 0 and each container adds one. The check runs
        // before the element is looked at, so it bounds the recursion.
        if (depth > PropertyList::kMaxDepth) return fail("the property list is nested too deeply");
        std::string_view name = node.name();
        if (name == "dict") return readDict(node, depth);
        if (name == "array") return readArray(node, depth);
        // Both containers are handled above, so what remains must be a leaf.
        // <string><true/></string> is refused instead of reading as an empty text.
        if (!hasOnlyText(node)) return fail("<" + std::string(name) + "> holds elements");
        // Not trimmed, unlike numbers and dates: spaces around the text belong to the string.
        if (name == "string") return Value(text(node));
        if (name == "true") return emptyLeaf(node, true);
        if (name == "false") return emptyLeaf(node, false);
        if (name == "integer") return readInteger(node);
        if (name == "real") return readReal(node);
        if (name == "date") {
            // The temporary from text() lives until this statement ends, long enough for the
            // trimmed view to be parsed.
            auto date = PropertyList::parseDateText(trim(text(node)));
            if (!date) return fail("bad date \"" + text(node) + "\"");
            return Value(*date);
        }
        if (name == "data") {
            auto data = storage_detail::base64Decode(text(node));
            if (!data) return fail("bad base64 in <data>");
            return Value(std::move(*data));
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    // The nullopt_t result converts to whatever optional the caller returns, so "return fail(...)"
    // works in parse too. Later messages are dropped, which keeps the first cause.
    std::nullopt_t fail(const std::string& message) {
        if (!failed_) setError(error_, kPropertyListReadCorruptError, "Bad property list: " + message + ".");
        failed_ = true;
        return std::nullopt;
    }

private:
    Error* error_;
    bool failed_ = false;

    static bool hasOnlyText(pugi::xml_node node) {
        for (auto child : node.children())
            if (child.type() == pugi::node_element) return false;
        return true;
    }

    // Joins plain and CDATA pieces in document order, so a<![CDATA[b]]> gives "ab".
    static std::string text(pugi::xml_node node) {
        std::string out;
        for (auto child : node.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
        return out;
    }

    // White space between the tags is accepted; other text, as in <true>no</true>, is refused.
    std::optional<Value> emptyLeaf(pugi::xml_node node, bool value) {
        if (!trim(text(node)).empty()) return fail("<" + std::string(node.name()) + "/> holds text");
        return Value(value);
    }

    std::optional<Value> readInteger(pugi::xml_node node) {
        // Copied into a string because digits points into it for the rest of the method.
        std::string t(trim(text(node)));
        std::string_view digits = t;
        bool negative = false;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        std::uint64_t magnitude = 0;
        // Needs a digit after the prefix. A bare "0x" is read as decimal, stops at the "x" and is
        // refused. The sign comes before the prefix, so "-0x10" gives -16.
        bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
        if (hex) digits.remove_prefix(2);
        if (digits.empty()) return fail("bad integer \"" + t + "\"");
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
        // The whole text must be used up, so "12a" fails, and so does a value above 2^64-1.
        if (ec != std::errc() || end != digits.data() + digits.size()) return fail("bad integer \"" + t + "\"");
        if (negative) {
            // The lowest int64 has a magnitude of 2^63, one more than INT64_MAX. Negating in
            // unsigned arithmetic avoids signed overflow: 0 - 2^63 is 2^63 again, which the cast
            // turns into the lowest value.
            if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return fail("integer out of range \"" + t + "\"");
            return Value(static_cast<std::int64_t>(0 - magnitude));
        }
        // Up to 2^64-1, as other writers give unsigned values; above the int64 range the bits are
        // kept, as Value keeps an unsigned value's.
        return Value(magnitude);
    }

    std::optional<Value> readReal(pugi::xml_node node) {
        std::string t(trim(text(node)));
        std::string lower;
        for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The spelled forms are matched here in any case, so "NaN" and "+Infinity" both read, and
        // the texts from realText come back as the same kind of value.
        if (lower == "nan") return Value(std::nan(""));
        if (lower == "inf" || lower == "+inf" || lower == "infinity" || lower == "+infinity")
            return Value(HUGE_VAL);
        if (lower == "-inf" || lower == "-infinity") return Value(-HUGE_VAL);
        std::string_view s = t;
        // from_chars does not take a leading "+", so "+1.5" needs it removed.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        double d = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // An out-of-range number passes this test, since its text is well formed and end is behind
        // it. "1.5x" fails because end stops at the "x".
        if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
            return fail("bad real \"" + t + "\"");
        // Out of range: from_chars leaves d alone; take the infinity or zero it rounds to.
        if (ec == std::errc::result_out_of_range) d = std::strtod(std::string(s).c_str(), nullptr);
        return Value(d);
    }

    // Keys and values must alternate, and key holds the name that still waits for its value. A set
    // key when another <key> or the end comes, or an unset one when a value comes, is an error.
    std::optional<Value> readDict(pugi::xml_node node, int depth) {
        Dictionary dict;
        std::optional<std::string> key;
        for (auto child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                if (!trim(child.value()).empty()) return fail("text inside <dict>");
                continue;
            }
            // Skips node types that are neither text nor elements, so they do not upset the
            // pairing.
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (key) return fail("<key> \"" + *key + "\" has no value");
                if (!hasOnlyText(child)) return fail("<key> holds elements");
                key = text(child);
                continue;
            }
            if (!key) return fail("a value in <dict> without a <key>");
            auto value = read(child, depth + 1);
            if (!value) return std::nullopt;
            dict.set(std::move(*key), std::move(*value));
            // Moving out of the string leaves the optional set, so without the reset the next
            // <key> would be reported as following a key with no value.
            key.reset();
        }
        if (key) return fail("<key> \"" + *key + "\" has no value");
        return Value(std::move(dict));
    }

    // Items keep their document order. One bad item fails the whole array.
    std::optional<Value> readArray(pugi::xml_node node, int depth) {
        Array array;
        for (auto child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                if (!trim(child.value()).empty()) return fail("text inside <array>");
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            auto value = read(child, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return Value(std::move(array));
    }
};

// The length of the UTF-8 sequence at `i` when it is well formed (no overlong form, no surrogate,
// nothing above U+10FFFF) and its code point; 0 otherwise.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // A continuation byte (80 to BF) or F8 and above cannot start a sequence and gets length 0.
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by len. C0 80 decodes to 0, below
    // the 0x80 that two bytes need, and is refused as overlong.
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Whether XML 1.0 can carry the character at all (not even as a reference can it carry the
// other C0 controls, U+FFFE or U+FFFF).
bool isXMLChar(char32_t cp) {
    if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
    return cp != 0xFFFE && cp != 0xFFFF;
}

// Escapes markup; a character XML cannot carry, and every byte of malformed UTF-8, is written as
// U+FFFD, so the document always reads back.
void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = utf8Sequence(text, i, cp);
        if (len == 0 || !isXMLChar(cp)) {
            out += "\xEF\xBF\xBD";
            // Malformed input moves on by one byte, so a good character right after it is still
            // found. A well-formed but forbidden character is skipped whole and gives one U+FFFD.
            i += len == 0 ? 1 : len;
            continue;
        }
        switch (cp) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // XML readers turn a bare carriage return into a line feed, so it has to be written as
            // a reference to survive.
            case '\r': out += "&#13;"; break;
            default: out.append(text.substr(i, len));
        }
        i += len;
    }
}

// Appends to out while it walks the value. When write returns false, out holds a partial document
// that must be thrown away.
class Writer {
public:
    explicit Writer(Error* error) : error_(error) {}

    bool write(const Value& value, int depth) {
        if (depth > PropertyList::kMaxDepth) return fail("containers nested too deeply");
        switch (value.type()) {
            // The format has no element for null, so a single null anywhere in the written tree
            // fails the whole document.
            case Value::Type::Null: return fail("a null value");
            case Value::Type::Object: return fail("an object reference");
            case Value::Type::Bool: line(*value.boolean() ? "<true/>" : "<false/>", depth); return true;
            case Value::Type::Integer: line("<integer>" + std::to_string(*value.integer()) + "</integer>", depth); return true;
            case Value::Type::Real: line("<real>" + realText(*value.real()) + "</real>", depth); return true;
            case Value::Type::Text: {
                // The tag is added after escaping, since appendEscaped would escape its markup
                // too.
                std::string s = "<string>";
                appendEscaped(s, *value.text());
                line(s + "</string>", depth);
                return true;
            }
            case Value::Type::Date: line("<date>" + PropertyList::dateText(*value.date()) + "</date>", depth); return true;
            case Value::Type::Data: line("<data>" + storage_detail::base64Encode(*value.data()) + "</data>", depth); return true;
            case Value::Type::Array: {
                const Array& a = *value.array();
                if (a.empty()) {
                    line("<array/>", depth);
                    return true;
                }
                line("<array>", depth);
                for (const auto& v : a)
                    if (!write(v, depth + 1)) return false;
                line("</array>", depth);
                return true;
            }
            case Value::Type::Dictionary: {
                const Dictionary& d = *value.dictionary();
                if (d.empty()) {
                    line("<dict/>", depth);
                    return true;
                }
                line("<dict>", depth);
                std::vector<std::string> keys;
                keys.reserve(d.size());
                // Set when escaping changed some key; 5 is the length of "<key>". Unchanged keys
                // cannot have become equal to one another, so the map below is left empty in that
                // common case.
                bool altered = false;
                for (const auto& [k, v] : d) {
                    keys.emplace_back("<key>");
                    appendEscaped(keys.back(), k);
                    altered |= keys.back().size() != k.size() + 5 || keys.back().compare(5, k.size(), k) != 0;
                }
                // Keys that became equal when written: the last one wins, as it does when read.
                std::unordered_map<std::string_view, std::size_t> last;
                // The views point into the strings of keys, which must not grow or change from
                // here on. Keys "a\x01" and "a\x02" both turn into "a" and U+FFFD, and last keeps
                // index 1 for them.
                if (altered)
                    for (std::size_t i = 0; i < keys.size(); ++i) last[keys[i]] = i;
                std::size_t i = 0;
                for (const auto& [k, v] : d) {
                    // Both loops go through d in the same order, so index finds the key prepared
                    // for this entry.
                    std::size_t index = i++;
                    // The value of a dropped key is not visited either, so a null there does not
                    // fail the write.
                    if (altered && last[keys[index]] != index) continue;
                    line(keys[index] + "</key>", depth + 1);
                    if (!write(v, depth + 1)) return false;
                }
                line("</dict>", depth);
                return true;
            }
        }
        return fail("an unknown value");
    }

    std::string out;

private:
    Error* error_;

    bool fail(const std::string& what) {
        setError(error_, kPropertyListWriteInvalidError, "A property list cannot hold " + what + ".");
        return false;
    }
    // The tabs come before the opening tag, outside the text of a leaf, so indenting does not
    // change values.
    void line(const std::string& s, int depth) {
        out.append(static_cast<std::size_t>(depth), '\t');
        out += s;
        out += '\n';
    }
    // Special values are spelled in forms that readReal accepts.
    static std::string realText(double d) {
        if (std::isnan(d)) return "nan";
        if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
        return shortestDoubleText(d);
    }
};

}  // namespace

std::optional<Value> PropertyList::parse(std::string_view xml, Error* error) {
    pugi::xml_document doc;
    // White space that is the sole content of an element is kept, so <string> </string> reads as
    // one space. The document type is kept as a node of its own, which document_element() passes
    // over.
    auto result = doc.load_buffer(xml.data(), xml.size(),
                                  pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype,
                                  pugi::encoding_auto);
    Reader reader(error);
    if (!result) return reader.fail(std::string("not XML (") + result.description() + ")");
    pugi::xml_node plist = doc.document_element();
    if (std::strcmp(plist.name(), "plist") != 0) return reader.fail("the root element is not <plist>");
    // Starts as an empty handle, which tests false, so it also shows whether a value has been
    // found. Node handles point into doc, which must stay alive until the read is done.
    pugi::xml_node root;
    for (auto child : plist.children()) {
        if (child.type() == pugi::node_element) {
            if (root) return reader.fail("<plist> holds more than one value");
            root = child;
        } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                   !trim(child.value()).empty()) {
            return reader.fail("text inside <plist>");
        }
    }
    if (!root) return reader.fail("<plist> is empty");
    return reader.read(root, 0);
}

// Hands over the bytes undecoded; the encoding is detected when they are loaded.
std::optional<Value> PropertyList::parse(const Data& xml, Error* error) {
    return parse(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()), error);
}

std::optional<std::string> PropertyList::write(const Value& value, Error* error) {
    Writer writer(error);
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    if (!writer.write(value, 0)) return std::nullopt;
    writer.out += "</plist>\n";
    // The explicit move is needed because a member of a local object is copied, not moved, by a
    // plain return.
    return std::move(writer.out);
}

std::optional<Data> PropertyList::writeData(const Value& value, Error* error) {
    auto text = write(value, error);
    if (!text) return std::nullopt;
    return Data(text->begin(), text->end());
}

std::string PropertyList::dateText(Date date) {
    // Whole seconds, within the years 0000 to 9999 that the four-digit form can hold; a date
    // outside is written as the nearest of those ends, a date that is not a number as 1970.
    static const double first = static_cast<double>(daysFromCivil(0, 1, 1) * 86400);
    static const double last = static_cast<double>(daysFromCivil(9999, 12, 31) * 86400 + 86399);
    double t = date.secondsSince1970;
    if (std::isnan(t)) t = 0;
    // floor, not truncation, takes -0.5 to -1, which is 1969-12-31T23:59:59Z. Clamping before the
    // cast matters because turning an infinity or a huge double into an int64 is undefined.
    t = std::clamp(std::floor(t), first, last);
    auto secs = static_cast<std::int64_t>(t);
    // Rounds down for times before 1970 so that rem stays within 0 to 86399: -1 gives day -1 and
    // rem 86399, or 23:59:59.
    std::int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    std::int64_t rem = secs - days * 86400;
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

std::optional<Date> PropertyList::parseDateText(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS[.fraction]Z
    auto number = [&](std::size_t pos, std::size_t len, int& out) {
        if (pos + len > s.size()) return false;
        out = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, se;
    // The length test comes first, so the fixed positions up to s[19] can be read. Digits are the
    // only characters number accepts, so signs and spaces in a field are refused.
    if (s.size() < 20 || !number(0, 4, y) || s[4] != '-' || !number(5, 2, mo) || s[7] != '-' || !number(8, 2, d) ||
        s[10] != 'T' || !number(11, 2, h) || s[13] != ':' || !number(14, 2, mi) || s[16] != ':' ||
        !number(17, 2, se))
        return std::nullopt;
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February is let through with 29 days and checked against the year below. A second of 60 is
    // accepted for leap seconds and counts as the first second of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || h > 23 || mi > 59 || se > 60) return std::nullopt;
    // A century is a leap year just when 400 divides it: 2000 is one, 1900 is not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    std::size_t pos = 19;
    double fraction = 0;
    if (s[pos] == '.') {
        double scale = 0.1;
        ++pos;
        std::size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Adds digit by digit: ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25. A point with no digit
            // after it is refused below.
            fraction += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    // The "Z" must be the last character, so offsets such as "+01:00" are refused. The length is
    // tested first, which keeps s[pos] in range.
    if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
    // 1970-01-02T00:00:01Z gives 1 * 86400 + 1 = 86401. The fraction is added forward in time for
    // dates before 1970 as well.
    double seconds = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                                         h * 3600 + mi * 60 + se);
    return Date{seconds + fraction};
}

}  // namespace os
