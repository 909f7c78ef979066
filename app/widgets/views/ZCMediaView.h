/*
 * Keeps the settings from which a titled picture is drawn. A change through a setter marks the
 * view for redraw, and the two rectangles are computed from the fields on request, so there is no
 * stored geometry to keep in step.
 */
#pragma once
// A picture with a title band along its bottom edge.
#include <string>

#include "os/gfx/Font.h"
#include "os/gfx/Geometry.h"
#include "os/ui/View.h"

namespace os { class Image; }

class ZCMediaView : public os::View {
public:
    explicit ZCMediaView(const os::Rect& frame = os::Rect::zero());

    // Null until an image is set; the title is drawn even then.
    const os::Ref<os::Image>& image() const { return image_; }
    void setImage(os::Ref<os::Image> image);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const os::Font& titleFont() const { return titleFont_; }
    void setTitleFont(const os::Font& f) { titleFont_ = f; setNeedsDisplay(); }
    // May be a fraction: 1.5 gives the title one and a half line heights, plus the insets.
    float titleNumberOfLines() const { return titleNumberOfLines_; }
    void setTitleNumberOfLines(float n) { titleNumberOfLines_ = n; setNeedsDisplay(); }
    os::EdgeInsets contentInsets() const { return contentInsets_; }
    void setContentInsets(os::EdgeInsets i) { contentInsets_ = i; setNeedsDisplay(); }
    os::EdgeInsets titleInsets() const { return titleInsets_; }
    void setTitleInsets(os::EdgeInsets i) { titleInsets_ = i; setNeedsDisplay(); }
    bool titleShadow() const { return titleShadow_; }
    void setTitleShadow(bool on) { titleShadow_ = on; setNeedsDisplay(); }

    os::Rect contentRect() const;
    // The strip at the bottom of contentRect() that the title takes up, filled only while
    // titleShadow() is off.
    os::Rect bandRect() const;

    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    os::Ref<os::Image> image_;
    std::string title_;
    os::Font titleFont_ = os::Font::fontWithName("Helvetica-Bold", 16);
    float titleNumberOfLines_ = 2.0f;
    os::EdgeInsets contentInsets_{};
    os::EdgeInsets titleInsets_{};
    // False puts a half-transparent black band behind the title; true leaves the band out and
    // outlines the letters in black.
    bool titleShadow_ = false;
};
