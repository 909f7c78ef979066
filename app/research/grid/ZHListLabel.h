#pragma once
// A vertical list of short lines drawn top to bottom in one font, a fixed spacing apart.
#include <string>
#include <vector>

#include "os/gfx/Font.h"
#include "os/ui/View.h"

class ZHListLabel : public os::View {
public:
    using os::View::View;

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items) { items_ = std::move(items); setNeedsDisplay(); }
    unsigned itemSpacing() const { return itemSpacing_; }
    void setItemSpacing(unsigned spacing) { itemSpacing_ = spacing; }
    const os::Font& font() const { return font_; }
    void setFont(const os::Font& font) { font_ = font; }
    // The top of each item as drawn in the current bounds.
    std::vector<double> itemTops() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

    std::string className() const override { return "ZHListLabel"; }

private:
    std::vector<std::string> items_;
    unsigned itemSpacing_ = 0;
    os::Font font_ = os::Font::fontWithName("Helvetica", 12);
};
