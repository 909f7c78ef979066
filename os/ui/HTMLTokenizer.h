#pragma once
// Splits HTML into text, start tags, end tags and comments the way a browser's tokenizer does:
// attribute values double-quoted, single-quoted or unquoted, character references decoded in
// text and values (numeric ones of any length, with or without ";", named ones including the
// old names a browser reads without ";"), a repeated attribute ignored after its first, names
// lower-cased. After a script, style, xmp, iframe, noembed, noframes, noscript, title or textarea
// start tag the element's text runs to its end tag, read as one text token (references decoded
// only for title and textarea). A tag cut off by the end of the input is dropped. Every step
// looks ahead a bounded distance, so reading takes time linear in the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct HTMLAttribute {
    std::string name;   // lower-cased
    std::string value;  // references decoded; "" for an attribute written without a value
};

struct HTMLToken {
    enum class Kind { Text, StartTag, EndTag, Comment };
    Kind kind = Kind::Text;
    std::string text;  // Text: decoded (raw for script and style contents); Comment: its text
    std::string name;  // tags: lower-cased
    std::vector<HTMLAttribute> attributes;
    bool selfClosing = false;
    bool rawText = false;  // a script's, style's... contents
    const std::string* attribute(std::string_view name) const;
};

class HTMLTokenizer {
public:
    explicit HTMLTokenizer(std::string_view html) : html_(html) {}
    // The next token; false at the end of the input.
    bool next(HTMLToken& token);

    // References decoded as a browser does in text (inAttribute false) or in an attribute value.
    static std::string decodeReferences(std::string_view text, bool inAttribute = false);
    static void appendUTF8(std::string& out, std::uint32_t codePoint);

private:
    bool readTag(HTMLToken& token);
    void readRawText(HTMLToken& token);
    std::string_view html_;
    std::size_t pos_ = 0;
    std::string rawEnd_;  // the element whose text is read next as one token
};

}  // namespace os
