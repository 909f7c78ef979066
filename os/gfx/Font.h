#pragma once
// Fonts by name and size. Every name maps onto the DejaVu family so metrics are the same on
// every machine: the system font is DejaVu Sans, any name containing "Bold" is DejaVu Sans Bold,
// any name containing "Italic" or "Oblique" is the oblique face. The name asked for is kept.

#include <string>

namespace os {

class Font {
public:
    Font();  // the system font at 17 pt

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static Font italicSystemFont(double pointSize);
    // Any name is accepted ("Helvetica-Bold", "Helvetica Neue", ...).
    static Font fontWithName(const std::string& name, double pointSize);

    const std::string& fontName() const { return name_; }  // as asked for
    std::string familyName() const;                         // the face drawn: "DejaVu Sans"
    double pointSize() const { return size_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    bool isSystemFont() const { return system_; }
    Font fontWithSize(double pointSize) const;

    // Metrics in points, from the layout engine (the descender is negative, as the platform has it).
    double ascender() const;
    double descender() const;
    double lineHeight() const;  // the height of one laid-out line
    double capHeight() const;
    double xHeight() const;
    double leading() const { return 0; }

    bool operator==(const Font& o) const {
        return name_ == o.name_ && size_ == o.size_ && bold_ == o.bold_ && italic_ == o.italic_;
    }
    bool operator!=(const Font& o) const { return !(*this == o); }
    std::string description() const;  // "<Font: Helvetica-Bold 15pt>"

private:
    std::string name_;
    double size_ = 17;
    bool bold_ = false;
    bool italic_ = false;
    bool system_ = true;
};

}  // namespace os
