#pragma once
// A layer that fills and strokes a path (in its own bounds coordinates).
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Layer.h"

namespace os {

class ShapeLayer : public Layer {
public:
    const std::optional<Path>& path() const { return path_; }
    void setPath(std::optional<Path> p) { path_ = std::move(p); }
    std::optional<Color> fillColor() const { return fill_; }  // black by default; nullopt: none
    void setFillColor(std::optional<Color> c) { fill_ = c; }
    std::optional<Color> strokeColor() const { return stroke_; }  // none by default
    void setStrokeColor(std::optional<Color> c) { stroke_ = c; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { lineWidth_ = w; }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule r) { fillRule_ = r; }
    const std::string& lineCap() const { return lineCap_; }  // "butt", "round", "square"
    void setLineCap(std::string c) { lineCap_ = std::move(c); }
    const std::string& lineJoin() const { return lineJoin_; }  // "miter", "round", "bevel"
    void setLineJoin(std::string j) { lineJoin_ = std::move(j); }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) { dash_ = std::move(d); }
    // The stroked part of the path, 0..1 of its length (only the bounds are kept; drawing
    // honours whole strokes only).
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double s) { strokeStart_ = s; }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e) { strokeEnd_ = e; }

    void drawInContext(Context& context) const override;

private:
    std::optional<Path> path_;
    std::optional<Color> fill_ = Color::black();
    std::optional<Color> stroke_;
    double lineWidth_ = 1;
    FillRule fillRule_ = FillRule::NonZero;
    std::string lineCap_ = "butt";
    std::string lineJoin_ = "miter";
    std::vector<double> dash_;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace os
