/*
 * Builds labels from a frame, a font and a colour. The overloads turn size and weight into a font
 * and a hex number into a colour, then end in the one that creates the label. The message helper
 * starts from such a label and adds text, wrapping and centring.
 */
#include "app/widgets/labels/ZCLabelFactory.h"

#include "os/ui/Label.h"

namespace zclabel {

os::Font systemFont(double size, bool bold) { return bold ? os::Font::boldSystemFont(size) : os::Font::systemFont(size); }

os::Ref<os::Label> make(const os::Rect& frame, const os::Font& font, const os::Color& color) {
    // Qualified because a plain `make` in this namespace means the overloads here.
    auto label = os::make<os::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

os::Ref<os::Label> make(const os::Rect& frame, const os::Font& font, unsigned hex) {
    return make(frame, font, os::Color::fromHex(hex));
}

os::Ref<os::Label> make(const os::Rect& frame, double size, bool bold, const os::Color& color) {
    return make(frame, systemFont(size, bold), color);
}

os::Ref<os::Label> make(const os::Rect& frame, double size, bool bold, unsigned hex) {
    return make(frame, systemFont(size, bold), os::Color::fromHex(hex));
}

os::Ref<os::Label> message(const os::Rect& frame, const std::string& text, double size, unsigned hex, long lines,
                           unsigned autoresizing) {
    auto label = make(frame, size, false, hex);
    label->setText(text);
    label->setNumberOfLines(lines);
    label->setTextAlignment(os::TextAlignment::Center);
    label->setAutoresizingMask(autoresizing);
    // The caller has to add the label to a view and unhide it when the message applies.
    label->setHidden(true);
    return label;
}

}  // namespace zclabel
