/*
 * Turns bytes into Base64 text and back, with nullopt as the decoder's answer to malformed text.
 * Encoding maps 6-bit values through kAlphabet and decoding maps them back through decodeChar, so
 * the two must keep the same order. No state is kept between calls.
 */
#include "os/storage/Base64.h"

namespace os::storage_detail {

namespace {
const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int decodeChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string base64Encode(const Data& data, std::size_t lineLength) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto put = [&](char c) {
        // The break goes in just before the character that would overrun the line, so the text
        // never ends in one. Each full line takes lineLength + 1 places: with 4, breaks come at
        // sizes 4 and 9.
        if (lineLength > 0 && !out.empty() && (out.size() + 1) % (lineLength + 1) == 0) out += '\n';
        out += c;
    };
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    // One byte left over gives two characters and two '=': 0x4D splits into 010011 and 010000, so
    // "TQ==".
    if (i + 1 == data.size()) {
        unsigned v = data[i] << 16;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put('=');
        put('=');
    } else if (i + 2 == data.size()) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put('=');
    }
    return out;
}

std::optional<Data> base64Decode(std::string_view text) {
    Data out;
    out.reserve(text.size() * 3 / 4);
    // Old bits may shift out at the top; only the lowest `bits` bits are still unread.
    unsigned buffer = 0;
    int bits = 0, quantum = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
        if (c == '=') {
            // One byte already needs two characters, so '=' can't come earlier in a group.
            if (quantum < 2) return std::nullopt;
            ++padding;
            ++quantum;
            if (quantum == 4) quantum = 0;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        int v = decodeChar(c);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        quantum = (quantum + 1) % 4;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Padding must complete the last quantum; unpadded input must end on a valid length.
    if (padding > 0 && quantum != 0) return std::nullopt;
    // A lone last character carries 6 bits, less than a byte.
    if (padding == 0 && quantum == 1) return std::nullopt;
    if (padding > 2) return std::nullopt;
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;  // stray bits
    return out;
}

}  // namespace os::storage_detail
