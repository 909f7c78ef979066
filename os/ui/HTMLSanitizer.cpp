#include "os/ui/HTMLSanitizer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace os {

namespace {

std::string lowerCopy(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isRemovedElement(const std::string& tag) {
    return tag == "script" || tag == "style" || tag == "iframe" || tag == "object" || tag == "embed";
}

// The address as a browser reads it: entities of the scheme decoded, controls and spaces gone.
bool isScriptAddress(std::string_view value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size() && plain.size() < 16; ++i) {
        char c = value[i];
        if (c == '&') {
            // Numeric and the common named entities a hostile page may hide the scheme behind.
            auto semi = value.find(';', i);
            std::string_view ent = value.substr(i + 1, semi == std::string_view::npos ? std::string_view::npos : semi - i - 1);
            std::string low = lowerCopy(ent);
            long code = -1;
            if (!low.empty() && low[0] == '#') {
                bool hex = low.size() > 1 && low[1] == 'x';
                std::string digits = low.substr(hex ? 2 : 1);
                digits = digits.substr(0, std::min<std::size_t>(digits.size(), 8));
                if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char d) {
                        return hex ? std::isxdigit(static_cast<unsigned char>(d)) : std::isdigit(static_cast<unsigned char>(d));
                    }))
                    code = std::stol(digits, nullptr, hex ? 16 : 10);
            } else if (low.rfind("colon", 0) == 0) {
                code = ':';
            } else if (low.rfind("tab", 0) == 0 || low.rfind("newline", 0) == 0) {
                code = ' ';
            }
            if (code > 0 && code < 128) {
                char d = static_cast<char>(code);
                if (!std::isspace(static_cast<unsigned char>(d)) && !std::iscntrl(static_cast<unsigned char>(d)))
                    plain += static_cast<char>(std::tolower(static_cast<unsigned char>(d)));
                i = semi == std::string_view::npos ? value.size() : semi;
                continue;
            }
        }
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) continue;
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain.rfind("javascript:", 0) == 0;
}

std::string attributeEscaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

struct Attribute {
    std::string name;
    std::optional<std::string> value;
};

std::vector<Attribute> readAttributes(std::string_view text) {
    std::vector<Attribute> out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/')) ++i;
    };
    while (true) {
        skipSpace();
        if (i >= text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '=' && text[i] != '/')
            ++i;
        if (i == start) {
            ++i;
            continue;
        }
        Attribute a{lowerCopy(text.substr(start, i - start)), std::nullopt};
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                char q = text[i++];
                auto end = text.find(q, i);
                if (end == std::string_view::npos) end = text.size();
                a.value = std::string(text.substr(i, end - i));
                i = end == text.size() ? end : end + 1;
            } else {
                std::size_t vs = i;
                while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                a.value = std::string(text.substr(vs, i - vs));
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

// The end of the tag that opens at `lt`: the first '>' outside quoted attribute values.
std::size_t tagEnd(std::string_view html, std::size_t lt) {
    char quote = 0;
    for (std::size_t i = lt + 1; i < html.size(); ++i) {
        char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            // Quotes count only inside an attribute value (after '=').
            std::size_t k = i;
            while (k > lt && std::isspace(static_cast<unsigned char>(html[k - 1]))) --k;
            if (k > lt && html[k - 1] == '=') quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string HTMLSanitizer::sanitized(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        auto lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, lt - i));
        if (html.substr(lt, 4) == "<!--") {
            auto end = html.find("-->", lt + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t nameStart = lt + 1;
        bool closing = nameStart < html.size() && html[nameStart] == '/';
        if (closing) ++nameStart;
        bool declaration = nameStart < html.size() && (html[nameStart] == '!' || html[nameStart] == '?');
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && (std::isalnum(static_cast<unsigned char>(html[nameEnd])) || html[nameEnd] == '-' ||
                                         html[nameEnd] == ':'))
            ++nameEnd;
        auto gt = tagEnd(html, lt);
        if (gt == std::string_view::npos) {
            // A tag cut off at the end of the text is dropped; a lone '<' is text.
            if (nameEnd > nameStart || declaration) break;
            out += "&lt;";
            i = lt + 1;
            continue;
        }
        if (declaration) {
            i = gt + 1;
            continue;
        }
        if (nameEnd == nameStart) {
            out += "&lt;";
            i = lt + 1;
            continue;
        }
        std::string tag = lowerCopy(html.substr(nameStart, nameEnd - nameStart));
        i = gt + 1;
        if (isRemovedElement(tag)) {
            if (!closing && tag != "embed") {
                // Everything up to the element's end tag goes; without one, the rest of the text.
                std::string rest = lowerCopy(html.substr(i));
                auto end = rest.find("</" + tag);
                if (end == std::string::npos) {
                    i = html.size();
                } else {
                    auto close = html.find('>', i + end);
                    i = close == std::string_view::npos ? html.size() : close + 1;
                }
            }
            continue;
        }
        if (closing) {
            out += "</" + tag + ">";
            continue;
        }
        out += "<" + tag;
        std::string_view attrText = html.substr(nameEnd, gt - nameEnd);
        for (const auto& a : readAttributes(attrText)) {
            if (a.name.size() >= 2 && a.name[0] == 'o' && a.name[1] == 'n') continue;
            if (a.value && isScriptAddress(*a.value)) continue;
            bool safeName = std::all_of(a.name.begin(), a.name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
            });
            if (!safeName) continue;
            out += " " + a.name;
            if (a.value) out += "=\"" + attributeEscaped(*a.value) + "\"";
        }
        if (!attrText.empty() && attrText.back() == '/') out += " /";
        out += ">";
    }
    return out;
}

}  // namespace os
