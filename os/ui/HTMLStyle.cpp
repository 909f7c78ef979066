/*
 * Turns a page's style text into the fonts, colours and spacing of its elements.
 * HTMLStyleSheet::parse() stores rules as plain element names with property and value strings, and
 * nothing is computed until a style is asked for. Then bodyStyle(), styleFor() and linkStyle() set
 * up default values and run applyRules() over them, which passes matching declarations to apply().
 * That order lets the page's rules override the defaults. Values are resolved late because em
 * lengths and bare line heights depend on the font size of the style being filled.
 */
#include "os/ui/HTMLStyle.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace os {

namespace {

// The cast to unsigned char is required: std::tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string lowerText(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmedView(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Drops /* comments */ (an unclosed one runs to the end).
std::string withoutComments(std::string_view css) {
    std::string out;
    for (std::size_t i = 0; i < css.size();) {
        if (css.substr(i, 2) == "/*") {
            auto end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? css.size() : end + 2;
            continue;
        }
        out += css[i++];
    }
    return out;
}

// A finite number at the start of `s`; the rest goes to `unit`.
std::optional<double> leadingNumber(std::string_view s, std::string_view& unit) {
    // Accepts a sign, digits and one point, but no exponent: "1.5em" gives 1.5 with unit "em", and
    // "1e3" gives 1 with unit "e3". `unit` points into the caller's text, so that text must
    // outlive it.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    }
    // A lone sign or point is no number, and more than 32 characters are refused.
    if (!digits || i > 32) return std::nullopt;
    double v = std::strtod(std::string(s.substr(0, i)).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    unit = trimmedView(s.substr(i));
    return v;
}

// Sizes and lengths beyond these are clamped, so a hostile page cannot ask for a huge layout.
constexpr double kMaxFontSize = 200;
// Applies in both directions, as margins may be negative, and also caps line heights.
constexpr double kMaxLength = 1000;

double clampLength(double v) { return std::fmax(-kMaxLength, std::fmin(kMaxLength, v)); }

}  // namespace

// Builds the face name from family and style, for example "Georgia-BoldItalic", with Times
// standing in when no family was set.
Font HTMLBoxStyle::font() const {
    std::string name = fontFamily.empty() ? std::string("Times") : fontFamily;
    if (bold && italic) name += "-BoldItalic";
    else if (bold) name += "-Bold";
    else if (italic) name += "-Italic";
    return Font::fontWithName(name, fontSize);
}

// Reads #rgb, #rrggbb, rgb() with three plain numbers, and the few names in the table. Anything
// else, rgba() and percentages included, gives nullopt, and apply() then leaves the colour as it
// was.
std::optional<Color> HTMLStyleSheet::parseColor(std::string_view raw) {
    std::string value = lowerText(trimmedView(raw));
    if (!value.empty() && value[0] == '#') {
        std::string hex = value.substr(1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Each digit is doubled: "#fa0" becomes "ffaa00". Other lengths, such as the four and
        // eight digits that carry alpha, fail the next check.
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6) return std::nullopt;
        return Color::fromHex(static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
    }
    if (value.rfind("rgb(", 0) == 0 && value.back() == ')') {
        std::string_view inner(value);
        // Five characters go: the four of "rgb(" and the closing bracket.
        inner = inner.substr(4, inner.size() - 5);
        int parts[3];
        for (int k = 0; k < 3; ++k) {
            auto comma = inner.find(',');
            std::string_view piece = trimmedView(inner.substr(0, comma));
            std::string_view unit;
            auto n = leadingNumber(piece, unit);
            if (!n || !unit.empty()) return std::nullopt;
            // Values are rounded and held to 0...255, so "rgb(300, -5, 12.6)" gives 255, 0, 13.
            parts[k] = static_cast<int>(std::fmax(0, std::fmin(255, std::round(*n))));
            if (k < 2) {
                if (comma == std::string_view::npos) return std::nullopt;
                inner = inner.substr(comma + 1);
            } else if (comma != std::string_view::npos) {
                return std::nullopt;
            }
        }
        return Color::fromRGB255(parts[0], parts[1], parts[2]);
    }
    static const std::pair<const char*, std::uint32_t> named[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"gray", 0x808080}, {"grey", 0x808080}, {"red", 0xFF0000},
        {"green", 0x008000}, {"blue", 0x0000FF}, {"silver", 0xC0C0C0}, {"navy", 0x000080}, {"orange", 0xFFA500}};
    for (const auto& [name, rgb] : named)
        if (value == name) return Color::fromHex(rgb);
    return std::nullopt;
}

// Returns pixels, with `fontSize` as the base for em: "12pt" gives 16, and "1.5em" at a font size
// of 16 gives 24. Percentages and other units give nullopt.
std::optional<double> HTMLStyleSheet::parseLength(std::string_view raw, double fontSize) {
    std::string value = lowerText(trimmedView(raw));
    std::string_view unit;
    auto n = leadingNumber(value, unit);
    if (!n) return std::nullopt;
    double v = *n;
    if (unit == "px" || (unit.empty() && v == 0)) return clampLength(v);
    if (unit == "pt") return clampLength(v * 4.0 / 3.0);
    if (unit == "em") return clampLength(v * fontSize);
    if (unit.empty()) return clampLength(v);  // a bare number, as lenient pages write it
    return std::nullopt;
}

// Returns whether the declaration was understood; when it was not, `style` is unchanged.
// `property` must already be in lower case, as parse() stores it.
bool HTMLStyleSheet::apply(HTMLBoxStyle& style, const std::string& property, std::string_view rawValue) {
    std::string_view value = trimmedView(rawValue);
    // Cuts off "!important", which carries no weight here: "red !important" is read as "red".
    if (auto bang = value.find('!'); bang != std::string_view::npos) value = trimmedView(value.substr(0, bang));
    auto length = [&](double& target) {
        auto v = parseLength(value, style.fontSize);
        if (v) target = *v;
        return v.has_value();
    };
    if (property == "font-family") {
        // The first family named, without its quotes.
        std::string_view first = trimmedView(value.substr(0, value.find(',')));
        if (first.size() >= 2 && (first.front() == '"' || first.front() == '\'') && first.back() == first.front())
            first = first.substr(1, first.size() - 2);
        if (first.empty()) return false;
        // Caps the length of a name that comes from the page, at 64 bytes.
        style.fontFamily = std::string(first.substr(0, 64));
        return true;
    }
    if (property == "font-size") {
        auto v = parseLength(value, style.fontSize);
        // Zero and negative sizes are refused, so the previous size stays. A huge one is clamped
        // twice, first to 1000 in parseLength() and then to 200.
        if (!v || *v <= 0) return false;
        style.fontSize = std::fmin(*v, kMaxFontSize);
        return true;
    }
    if (property == "font-weight") {
        std::string w = lowerText(value);
        std::string_view unit;
        // There are just two weights, so numbers split at 600: "500" is regular and "600" is bold.
        // A number with a unit is refused.
        if (w == "bold" || w == "bolder") style.bold = true;
        else if (w == "normal" || w == "lighter") style.bold = false;
        else if (auto n = leadingNumber(w, unit); n && unit.empty()) style.bold = *n >= 600;
        else return false;
        return true;
    }
    if (property == "font-style") {
        std::string s = lowerText(value);
        if (s == "italic" || s == "oblique") style.italic = true;
        else if (s == "normal") style.italic = false;
        else return false;
        return true;
    }
    if (property == "color") {
        auto c = parseColor(value);
        if (c) style.color = *c;
        return c.has_value();
    }
    if (property == "line-height") {
        std::string_view unit;
        std::string low = lowerText(value);
        if (low == "normal") {
            // An empty lineHeight stands for "normal", which differs from a height of 0.
            style.lineHeight.reset();
            return true;
        }
        auto n = leadingNumber(low, unit);
        if (!n || *n < 0) return false;
        // A bare number is a multiple of the font size.
        if (unit.empty() && *n != 0) {
            // Stored as pixels, not as a factor: 1.5 at a font size of 16 gives 24, and a later
            // change of font size does not alter it.
            style.lineHeight = std::fmin(*n * style.fontSize, kMaxLength);
            return true;
        }
        auto v = parseLength(value, style.fontSize);
        if (!v) return false;
        style.lineHeight = *v;
        return true;
    }
    if (property == "text-decoration" || property == "text-decoration-line") {
        std::string d = lowerText(value);
        // A substring match, so "underline dotted" counts, whereas "none" has to stand alone.
        if (d.find("underline") != std::string::npos) style.underline = true;
        else if (d == "none") style.underline = false;
        else return false;
        return true;
    }
    if (property == "margin-top") return length(style.marginTop);
    if (property == "margin-bottom") return length(style.marginBottom);
    if (property == "margin-left") return length(style.marginLeft);
    if (property == "padding-top") return length(style.paddingTop);
    if (property == "padding-bottom") return length(style.paddingBottom);
    if (property == "padding-left") return length(style.paddingLeft);
    if (property == "margin" || property == "padding") {
        // One to four lengths: top, right, bottom, left as the shorthand spreads them.
        std::vector<double> parts;
        std::string_view rest = value;
        // Stops after a fifth value, enough for the count check below to refuse the list. One
        // unreadable part, such as "auto", refuses the whole shorthand before anything is written.
        while (!rest.empty() && parts.size() < 5) {
            auto space = rest.find_first_of(" \t");
            auto v = parseLength(rest.substr(0, space), style.fontSize);
            if (!v) return false;
            parts.push_back(*v);
            rest = space == std::string_view::npos ? std::string_view() : trimmedView(rest.substr(space));
        }
        if (parts.empty() || parts.size() > 4) return false;
        // "1px 2px 3px" gives top 1, left 2 and bottom 3. With fewer values, bottom falls back to
        // top, and left to the second value or else the first. The right side is parsed but not
        // stored.
        double top = parts[0], bottom = parts.size() > 2 ? parts[2] : parts[0];
        double left = parts.size() == 4 ? parts[3] : parts.size() > 1 ? parts[1] : parts[0];
        if (property == "margin") {
            style.marginTop = top, style.marginBottom = bottom, style.marginLeft = left;
        } else {
            style.paddingTop = top, style.paddingBottom = bottom, style.paddingLeft = left;
        }
        return true;
    }
    return false;
}

HTMLStyleSheet HTMLStyleSheet::parse(std::string_view raw) {
    HTMLStyleSheet sheet;
    // Comments go before any splitting, so braces, commas and semicolons inside them cannot break
    // up a rule.
    std::string css = withoutComments(raw);
    std::size_t i = 0;
    while (i < css.size()) {
        auto open = css.find('{', i);
        if (open == std::string::npos) break;
        auto close = css.find('}', open + 1);
        std::string_view selectorText = trimmedView(std::string_view(css).substr(i, open - i));
        // A block without its closing brace runs to the end of the text, and its declarations
        // still count.
        std::string_view body = std::string_view(css).substr(open + 1, (close == std::string::npos ? css.size() : close) - open - 1);
        i = close == std::string::npos ? css.size() : close + 1;
        // An at-rule's block (media queries and the like) is skipped whole.
        if (!selectorText.empty() && selectorText.front() == '@') {
            if (body.find('{') != std::string_view::npos) {
                auto end = css.find('}', i);
                i = end == std::string::npos ? css.size() : end + 1;
            }
            continue;
        }
        Rule rule;
        std::string_view rest = selectorText;
        while (true) {
            auto comma = rest.find(',');
            std::string sel = lowerText(trimmedView(rest.substr(0, comma)));
            // Selectors are matched as bare element names, so "h1, .note, ul li" keeps just "h1".
            // The rest of the rule still applies to the names that remain.
            bool plain = !sel.empty();
            for (char c : sel)
                if (!std::isalnum(static_cast<unsigned char>(c))) plain = false;
            if (plain) rule.selectors.push_back(sel);  // selectors the view cannot match are dropped
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        std::string_view decls = body;
        while (!decls.empty()) {
            auto semi = decls.find(';');
            std::string_view decl = decls.substr(0, semi);
            auto colon = decl.find(':');
            if (colon != std::string_view::npos) {
                std::string property = lowerText(trimmedView(decl.substr(0, colon)));
                std::string_view value = trimmedView(decl.substr(colon + 1));
                // The value is copied because the views point into `css`, which ends with this
                // function.
                if (!property.empty() && !value.empty()) rule.declarations.emplace_back(property, std::string(value));
            }
            if (semi == std::string_view::npos) break;
            decls = decls.substr(semi + 1);
        }
        // A rule left with no usable selector or no declaration could never have an effect, so it
        // is not stored.
        if (!rule.selectors.empty() && !rule.declarations.empty()) sheet.rules_.push_back(std::move(rule));
    }
    return sheet;
}

// Rules run in page order and later declarations overwrite earlier ones. As the stored selectors
// are all plain element names of equal weight, order alone decides. Declarations that apply()
// refuses are passed over.
void HTMLStyleSheet::applyRules(HTMLBoxStyle& style, const std::string& element) const {
    for (const auto& rule : rules_) {
        bool matches = false;
        for (const auto& s : rule.selectors) matches = matches || s == element;
        if (!matches) continue;
        for (const auto& [property, value] : rule.declarations) apply(style, property, value);
    }
}

HTMLBoxStyle HTMLStyleSheet::bodyStyle() const {
    HTMLBoxStyle body;
    // The usual 8 pixel page margin, set before the rules so that a body rule can replace it.
    body.marginTop = body.marginBottom = body.marginLeft = 8;
    applyRules(body, "body");
    return body;
}

HTMLBoxStyle HTMLStyleSheet::styleFor(const std::string& element) const {
    HTMLBoxStyle body = bodyStyle();
    HTMLBoxStyle style;
    // Copies the text properties an element inherits from the body. Margins, padding and underline
    // are not inherited and keep the defaults of HTMLBoxStyle.
    style.fontFamily = body.fontFamily;
    style.fontSize = body.fontSize;
    style.bold = body.bold;
    style.italic = body.italic;
    style.color = body.color;
    style.lineHeight = body.lineHeight;
    static const double headingScale[] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    static const double headingMargin[] = {0.67, 0.83, 1.0, 1.33, 1.67, 2.33};
    if (element.size() == 2 && element[0] == 'h' && element[1] >= '1' && element[1] <= '6') {
        int level = element[1] - '1';
        // With a 16 pixel body, h1 gets 32 pixels and margins of 32 * 0.67 = 21.44, while h3 gets
        // 18.72 for both. Margins scale with the heading's own size, so the font size has to be
        // set first.
        style.fontSize = body.fontSize * headingScale[level];
        style.bold = true;
        style.marginTop = style.marginBottom = style.fontSize * headingMargin[level];
        // The inherited height was worked out in pixels for the body's font size and would not fit
        // the scaled text.
        style.lineHeight.reset();
    } else if (element == "p" || element == "ul" || element == "ol" || element == "blockquote" || element == "pre") {
        style.marginTop = style.marginBottom = style.fontSize;
        if (element == "blockquote") style.marginLeft = 40;
    }
    applyRules(style, element);
    return style;
}

HTMLBoxStyle HTMLStyleSheet::linkStyle(const HTMLBoxStyle& enclosing) const {
    // Starts from the text around the link, so a link in a heading keeps that size and weight, and
    // an em size in an "a" rule counts from it: 1.5em inside 20 pixel text gives 30. Colour and
    // underline are set before the rules, which lets the page change either.
    HTMLBoxStyle link = enclosing;
    link.color = Color::fromRGB255(0, 0, 238);
    link.underline = true;
    applyRules(link, "a");
    return link;
}

}  // namespace os
