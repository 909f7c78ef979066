#pragma once
// A set of bytes for percent-encoding: ASCII characters, plus (optionally) every non-ASCII byte.
// Built from a string of characters, combined with | and -, and compared with ==.

#include <array>
#include <cstdint>
#include <string_view>

namespace os {

class AsciiSet {
public:
    constexpr AsciiSet() = default;
    // The ASCII characters of `chars`; bytes >= 0x80 in it are ignored (use nonAscii()).
    constexpr explicit AsciiSet(std::string_view chars) {
        for (char c : chars) {
            auto b = static_cast<unsigned char>(c);
            if (b < 0x80) set(b);
        }
    }

    constexpr bool contains(unsigned char b) const { return (bits_[b >> 6] >> (b & 63)) & 1u; }
    constexpr bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }

    constexpr AsciiSet operator|(const AsciiSet& o) const {
        AsciiSet r;
        for (int i = 0; i < 4; ++i) r.bits_[i] = bits_[i] | o.bits_[i];
        return r;
    }
    constexpr AsciiSet operator-(const AsciiSet& o) const {
        AsciiSet r;
        for (int i = 0; i < 4; ++i) r.bits_[i] = bits_[i] & ~o.bits_[i];
        return r;
    }
    constexpr AsciiSet adding(std::string_view chars) const { return *this | AsciiSet(chars); }
    constexpr AsciiSet removing(std::string_view chars) const { return *this - AsciiSet(chars); }
    constexpr bool operator==(const AsciiSet& o) const { return bits_ == o.bits_; }

    static constexpr AsciiSet range(unsigned char first, unsigned char last) {
        AsciiSet r;
        for (unsigned b = first; b <= last; ++b) r.set(static_cast<unsigned char>(b));
        return r;
    }

    static constexpr AsciiSet digits() { return range('0', '9'); }
    static constexpr AsciiSet letters() { return range('A', 'Z') | range('a', 'z'); }
    static constexpr AsciiSet alphanumeric() { return letters() | digits(); }
    // RFC 3986 unreserved: A-Z a-z 0-9 - . _ ~
    static constexpr AsciiSet unreserved() { return alphanumeric().adding("-._~"); }
    // Printable ASCII without the space: 0x21-0x7E.
    static constexpr AsciiSet visible() { return range(0x21, 0x7E); }
    // Every ASCII character, controls and space included.
    static constexpr AsciiSet ascii() { return range(0x00, 0x7F); }
    // Every byte 0x80-0xFF: keeps non-ASCII UTF-8 text as it is.
    static constexpr AsciiSet nonAscii() { return range(0x80, 0xFF); }
    // Every byte.
    static constexpr AsciiSet all() { return ascii() | nonAscii(); }

private:
    constexpr void set(unsigned char b) { bits_[b >> 6] |= std::uint64_t{1} << (b & 63); }
    std::array<std::uint64_t, 4> bits_{};
};

}  // namespace os
