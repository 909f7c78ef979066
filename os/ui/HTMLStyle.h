#pragma once
// A small style sheet reader for the web view: rules of plain element selectors (comma lists
// allowed) with the declarations the view draws (font family, size, weight and style, colour,
// margins, padding, line height, text decoration). Anything else is read and ignored; broken
// rules are skipped, never an error.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/gfx/Color.h"
#include "os/gfx/Font.h"

namespace os {

// What one element draws with, after the default look, the body's inherited values and the
// page's rules for that element.
struct HTMLBoxStyle {
    std::string fontFamily = "Times";
    double fontSize = 16;
    bool bold = false;
    bool italic = false;
    Color color = Color::black();
    std::optional<double> lineHeight;  // points between baselines; nullopt: the font's own
    double marginTop = 0, marginBottom = 0, marginLeft = 0;
    double paddingTop = 0, paddingBottom = 0, paddingLeft = 0;
    bool underline = false;

    // The font drawn: the family with "-Bold", "-Italic" or "-BoldItalic" as the weight asks.
    Font font() const;
};

class HTMLStyleSheet {
public:
    struct Rule {
        std::vector<std::string> selectors;                         // lower-case element names
        std::vector<std::pair<std::string, std::string>> declarations;  // property (lower case), value
    };

    static HTMLStyleSheet parse(std::string_view css);
    const std::vector<Rule>& rules() const { return rules_; }
    bool empty() const { return rules_.empty(); }

    // The style of the page body: the default body look with the "body" rules.
    HTMLBoxStyle bodyStyle() const;
    // The style of an element ("p", "h3", "li", "a" ...) inside the body: the body's font, colour
    // and line height inherited, the element's default look, then its rules. An element the
    // view does not know gets the body's text look with no box of its own.
    HTMLBoxStyle styleFor(const std::string& element) const;
    // The look of a link inside an element of the given style.
    HTMLBoxStyle linkStyle(const HTMLBoxStyle& enclosing) const;

    // Applies one declaration; false for a property or value the view does not use.
    static bool apply(HTMLBoxStyle& style, const std::string& property, std::string_view value);
    // "#565859", "#999", "rgb(1, 2, 3)" and a few names; nullopt otherwise.
    static std::optional<Color> parseColor(std::string_view value);
    // "13px", "13pt", "1.5em" (of `fontSize`), "0"; nullopt otherwise.
    static std::optional<double> parseLength(std::string_view value, double fontSize);

private:
    void applyRules(HTMLBoxStyle& style, const std::string& element) const;
    std::vector<Rule> rules_;
};

}  // namespace os
