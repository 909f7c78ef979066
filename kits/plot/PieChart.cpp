/*
 * Turns a data source's records into slices with angles, and draws them as wedges or ring segments
 * with labels around them. The slices are cached: slices() reloads them when the reload flag is
 * set, and draw goes through it, so the source is asked only on a reload. Loading takes two
 * passes, since a slice's share is known only once the values are summed. Angles are in radians.
 */
#include "kits/plot/PieChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "os/gfx/Context.h"

namespace os::kit {

namespace {
constexpr std::size_t kMaxRecords = 10000;  // a data source claiming more is cut here
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// Negative and non-finite radii become 0. The radii are read when drawing, so unlike the start
// angle they need no reload.
void PieChart::setPieRadius(double r) { radius_ = std::max(0.0, finiteOr(r, 0)); }
void PieChart::setPieInnerRadius(double r) { innerRadius_ = std::max(0.0, finiteOr(r, 0)); }
void PieChart::setStartAngle(double a) {
    startAngle_ = finiteOr(a, 0);
    // The angles stored in the slices build on the start angle, so they must be worked out again.
    needsReload_ = true;
}

Color PieChart::defaultFill(std::size_t index) {
    static const Color palette[] = {
        Color::withRGBA(1, 0, 0), Color::withRGBA(0, 1, 0), Color::withRGBA(0, 0, 1), Color::withRGBA(1, 1, 0),
        Color::withRGBA(0, 1, 1), Color::withRGBA(1, 0, 1), Color::withRGBA(1, 0.5, 0), Color::withRGBA(0.5, 0, 0.5),
    };
    // The eight colours repeat: record 8 gets the colour of record 0.
    return palette[index % std::size(palette)];
}

void PieChart::reloadData() {
    // Cleared before the source is asked, so a source that calls slices() from a callback does not
    // start another reload.
    needsReload_ = false;
    ++reloadCount_;
    slices_.clear();
    auto ds = dataSource();
    if (!ds) return;
    const std::size_t count = std::min(ds->numberOfRecordsForPlot(*this), kMaxRecords);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PieSlice s;
        s.index = i;
        // Negative or non-finite numbers cannot size a slice: they count as no value.
        if (auto v = ds->numberForPlotRecord(*this, i); v && std::isfinite(*v) && *v >= 0) s.value = *v;
        if (s.value) total += *s.value;
        // A source that provides fills has the last word: when it gives none for a record, that
        // slice stays unfilled and does not fall back to the palette.
        s.fill = ds->providesSliceFills() ? ds->sliceFillForPieChartRecord(*this, i) : std::optional<Color>(defaultFill(i));
        s.radialOffset = finiteOr(ds->radialOffsetForPieChartRecord(*this, i), 0);
        s.label = ds->dataLabelForPlotRecord(*this, i);
        // The source's own label wins; the value is written out only when a label style is set and
        // the record has a value.
        if (!s.label && labelStyle_ && s.value) {
            std::ostringstream text;
            text << *s.value;
            s.label = make<PlotTextLayer>(text.str(), *labelStyle_);
        }
        // The attributed title is preferred, and the plain one is asked for only when that is
        // missing.
        if (auto a = ds->attributedLegendTitleForPieChartRecord(*this, i))
            s.legendTitle = std::move(a);
        else if (auto t = ds->legendTitleForPieChartRecord(*this, i))
            s.legendTitle = AttributedString(*t);
        slices_.push_back(std::move(s));
    }
    const double sign = direction_ == PieDirection::Clockwise ? 1 : -1;  // screen angles grow clockwise
    double angle = startAngle_;
    for (auto& s : slices_) {
        // Values 1 and 3 from angle 0 clockwise give 1/4 and 3/4 of a turn: 0 to pi/2, then pi/2
        // to 2 pi. Records without a value, or a total of 0, get no sweep, and drawing skips them.
        const double sweep = (total > 0 && s.value) ? *s.value / total * 2 * std::numbers::pi : 0;
        s.startAngle = angle;
        angle += sign * sweep;
        s.endAngle = angle;
    }
}

const std::vector<PieSlice>& PieChart::slices() {
    if (needsReload_) reloadData();
    return slices_;
}

Point PieChart::centerInRect(const Rect& area) const {
    // The anchor's y counts from the bottom while screen y grows downwards: y = 0.25 in an area
    // 100 high at the origin lands at 75.
    return Point{area.origin.x + anchor_.x * area.size.width, area.origin.y + (1 - anchor_.y) * area.size.height};
}

void PieChart::draw(Context& context, const Rect& plotArea) {
    const auto& all = slices();
    context.saveGState();
    if (background_) {
        context.setFillColor(*background_);
        context.fillRect(plotArea);
    }
    const Point c = centerInRect(plotArea);
    const bool clockwise = direction_ == PieDirection::Clockwise;
    // A hole larger than the pie is cut down to the pie's radius.
    const double inner = std::min(innerRadius_, radius_);
    for (const auto& s : all) {
        if (s.startAngle == s.endAngle || radius_ <= 0) continue;
        const double mid = (s.startAngle + s.endAngle) / 2;
        // An offset slice moves away from the centre along its middle angle.
        const Point sc{c.x + std::cos(mid) * s.radialOffset, c.y + std::sin(mid) * s.radialOffset};
        // The slice's outline: a ring segment with a hole, else a wedge from the centre.
        auto slicePath = [&] {
            context.beginPath();
            if (inner > 0) {
                context.addArc(sc, radius_, s.startAngle, s.endAngle, clockwise);
                // The inner arc runs back from end to start, so closing the path joins the two
                // arcs along the slice's straight sides.
                context.addArc(sc, inner, s.endAngle, s.startAngle, !clockwise);
            } else {
                context.moveTo(sc);
                context.addArc(sc, radius_, s.startAngle, s.endAngle, clockwise);
            }
            context.closePath();
        };
        if (s.fill) {
            slicePath();
            context.setFillColor(*s.fill);
            context.fillPath();
        }
        if (border_) {
            // The outline is built anew for the border, so stroking does not rely on what filling
            // leaves of the path.
            slicePath();
            context.setStrokeColor(border_->color);
            context.setLineWidth(border_->width);
            context.strokePath();
        }
    }
    // Labels get a pass of their own after the slices, so no slice is painted over a label.
    for (const auto& s : all) {
        if (!s.label || s.startAngle == s.endAngle) continue;
        const double mid = (s.startAngle + s.endAngle) / 2;
        const double r = radius_ + labelOffset_ + s.radialOffset;
        // The box is all the label draws, sublayers included.
        const Rect box = s.label->drawnFrame();
        const Size size = box.size;
        const Point at{c.x + std::cos(mid) * r, c.y + std::sin(mid) * r};
        // The label sits outside the pie: its box is pushed out along the slice's middle until the
        // corner nearest the pie is at that point (only near the axes does it centre on it).
        const auto push = [](double v) { return std::clamp(v * 3, -1.0, 1.0); };
        // The box may begin away from the label's own origin, so its offset is taken off to put
        // the visible part in place.
        const Point origin{at.x - size.width / 2 + push(std::cos(mid)) * size.width / 2 - box.origin.x,
                           at.y - size.height / 2 + push(std::sin(mid)) * size.height / 2 - box.origin.y};
        s.label->drawAt(context, origin);
    }
    context.restoreGState();
}

}  // namespace os::kit
