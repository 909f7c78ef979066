/*
 * Finds views in a window's tree and acts on them as a user's finger or keyboard would, refusing
 * where a real touch would not arrive. Searches go through findAll, which turns a tree walk into a
 * front-most-first list that the label, segment, scroll and table lookups filter. Taps then bring
 * the layout up to date, convert a centre to window coordinates and compare the hit-tested view
 * with the wanted one, after asking whether an alert or sheet is in the way. The one state kept is
 * the optional window; without it the key window is looked up afresh at each call, so it may be
 * null or change between calls. Failures come back as false or null, with a readable reason where
 * the caller passes `why`.
 */
#include "os/host/ScreenDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os {

namespace {

// One hidden or nearly clear superview (alpha under 0.01) hides the whole branch, so the walk goes
// up to the root. It says nothing about being in a window; tap checks that separately.
bool isShown(const Ref<View>& v) {
    for (auto p = v; p; p = p->superview())
        if (p->isHidden() || p->alpha() < 0.01) return false;
    return true;
}

// Adds a parent before its children and skips a hidden branch whole, so a match has no hidden view
// above it up to the start of the walk. `v` must not be null.
void collect(const Ref<View>& v, const std::function<bool(const Ref<View>&)>& match, std::vector<Ref<View>>& out) {
    if (v->isHidden() || v->alpha() < 0.01) return;
    if (match(v)) out.push_back(v);
    for (auto& s : v->subviews()) collect(s, match, out);
}

// Whether a touch could reach the view: a point of its part inside the window hits the view or
// something inside it (not a view drawn over it, such as the screen in front of a closed drawer).
bool reachable(const Ref<Window>& w, const Ref<View>& v) {
    if (!w || !v || v->window() != w) return false;
    // Clipping to the window first puts the probes in the part that can be seen: a row half
    // scrolled off is tested in its visible half.
    Rect r = v->convertRectToView(v->bounds(), w).intersection(w->bounds());
    if (r.isEmpty()) return false;
    // Three probes down the vertical middle line, the centre first: a part from y 100, 40 high, is
    // tried at 120, 110 and 130. A view covered at its centre can still count as reachable, while
    // tapLabel insists on the centre.
    for (double fy : {0.5, 0.25, 0.75}) {
        auto hit = w->hitTest({r.midX(), r.minY() + r.height() * fy}, nullptr);
        if (hit && (hit == v || hit->isDescendantOfView(v))) return true;
    }
    return false;
}

Ref<TableViewCell> enclosingCell(const Ref<View>& v) {
    // Starts at the superview, so a cell passed in does not find itself.
    for (auto p = v ? v->superview() : nullptr; p; p = p->superview())
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(p)) return cell;
    return nullptr;
}

// A cell's row tap: false when the cell is not a row of a table.
Ref<TableView> enclosingTable(const Ref<View>& v) {
    for (auto p = v ? v->superview() : nullptr; p; p = p->superview())
        if (auto table = std::dynamic_pointer_cast<TableView>(p)) return table;
    return nullptr;
}

// Goes on past a table that has no index path for the cell, up to the first that has one. False
// lets tapLabel fall back to an ordinary tap.
bool selectCell(const Ref<TableViewCell>& cell) {
    for (auto p = cell->superview(); p; p = p->superview())
        if (auto table = std::dynamic_pointer_cast<TableView>(p))
            if (auto path = table->indexPathForCell(cell)) return ScreenDriver::selectRow(table, *path);
    return false;
}

// A view as a tap failure names it: its class, its label or identifier, and whether it shows nothing
// (a clear view that swallows touches, such as a glass pane).
std::string nameOf(const Ref<View>& v) {
    std::string s = v->className();
    if (!v->accessibilityLabel().empty()) s += " \"" + v->accessibilityLabel() + "\"";
    else if (!v->accessibilityIdentifier().empty()) s += " (" + v->accessibilityIdentifier() + ")";
    auto background = v->backgroundColor();
    bool clear = !background || background->a() < 0.01;
    bool empty = std::none_of(v->subviews().begin(), v->subviews().end(),
                              [](const Ref<View>& sub) { return !sub->isHidden() && sub->alpha() >= 0.01; });
    // The exact type is compared, not a cast, because a subclass of View may draw something of its
    // own even with a clear background and no subviews.
    if (clear && empty && typeid(*v) == typeid(View)) s += " that shows nothing";
    return s;
}

// Above `v`, the first view a touch at `point` (window coordinates) cannot pass on to it: one
// whose bounds leave the point out, or, for a view that takes touches itself, one that takes none.
Ref<View> refusingAncestor(const Ref<View>& v, bool takesTouches, const Ref<Window>& w, Point point) {
    // The nearest refusing view wins. The interaction test is skipped for a view that takes no
    // touches itself, since its tap is meant for a view above it anyway; the bounds test applies
    // to both kinds.
    for (auto p = v->superview(); p; p = p->superview())
        if ((takesTouches && !p->isUserInteractionEnabled()) || !p->pointInside(p->convertPointFromView(point, w), nullptr))
            return p;
    return nullptr;
}

}  // namespace

ScreenDriver::ScreenDriver(Ref<Window> window) : window_(std::move(window)) {}

Ref<Window> ScreenDriver::window() const {
    // A given window sticks; otherwise the answer follows the key window, so a method reads it
    // once into `w` and uses that throughout.
    return window_ ? window_ : Application::sharedApplication()->keyWindow();
}

// Settles pending layout so that frames are current before points are converted. A tap computed
// from old frames could land where the view used to be.
void ScreenDriver::layout() {
    auto w = window();
    if (!w) return;
    w->layoutIfNeeded();
    if (auto root = w->rootViewController()) root->layoutView();
}

// A type without a case here, like a null view, gives an empty string. The searches by text refuse
// an empty wanted text, so such views do not match by accident.
std::string ScreenDriver::textOf(const Ref<View>& view) {
    if (!view) return {};
    if (auto l = std::dynamic_pointer_cast<Label>(view)) return l->text();
    if (auto b = std::dynamic_pointer_cast<Button>(view)) return b->currentTitle().value_or("");
    if (auto f = std::dynamic_pointer_cast<TextField>(view)) return f->text();
    if (auto c = std::dynamic_pointer_cast<TableViewCell>(view)) return c->textLabel() ? c->textLabel()->text() : "";
    return {};
}

// Reversing the walk puts children before their parent and later siblings before earlier ones: a
// root R holding A (with a1 inside) and then B is walked R, A, a1, B and returned B, a1, A, R.
std::vector<Ref<View>> ScreenDriver::findAll(const std::function<bool(const Ref<View>&)>& match) const {
    std::vector<Ref<View>> all;
    if (auto w = window()) collect(w, match, all);
    // Later subviews are drawn over earlier ones: front-most first.
    return {all.rbegin(), all.rend()};
}

Ref<View> ScreenDriver::findByLabel(const std::string& label) const {
    // An empty label would equal the missing label of a great many views.
    if (label.empty()) return nullptr;
    auto hits = findAll([&](const Ref<View>& v) { return v->accessibilityLabel() == label || textOf(v) == label; });
    // A button's inner title label comes before the button in the list, being its child, so
    // controls and cells are looked for first and the front-most hit is just the fallback.
    for (auto& h : hits)
        if (std::dynamic_pointer_cast<Control>(h) || std::dynamic_pointer_cast<TableViewCell>(h)) return h;
    return hits.empty() ? nullptr : hits.front();
}

bool ScreenDriver::isTextShown(const std::string& text) const {
    auto w = window();
    if (!w || text.empty()) return false;
    // Only views at least partly inside the window: not those scrolled away.
    auto onScreen = findAll([&](const Ref<View>& v) {
        if (v->accessibilityLabel() != text && textOf(v) != text) return false;
        Rect r = v->convertRectToView(v->bounds(), w);
        // This asks for overlap with the window, not for a hit test, so text lying under another
        // view still counts as shown.
        return r.intersects(w->bounds());
    });
    if (!onScreen.empty()) return true;
    for (auto& a : AlertView::visibleAlerts()) {
        if (a->title() == text || a->message() == text) return true;
        for (auto& b : a->buttonTitles())
            if (b == text) return true;
    }
    return false;
}

Ref<View> ScreenDriver::tap(const Ref<View>& view) {
    auto w = window();
    // The view must belong to the driven window, or its converted centre would mean nothing there.
    // Whether the touch really lands on the view is not checked here; tapLabel does that
    // beforehand.
    if (!view || !w || !isShown(view) || view->window() != w) return nullptr;
    layout();
    return w->tap(view->convertPointToView(view->bounds().center(), w));
}

bool ScreenDriver::tapSegment(const std::string& title, std::string* why) {
    auto w = window();
    if (!w) return false;
    layout();
    // The front-most segment with the title decides: when it is blocked the search ends with a
    // reason instead of trying another control. `why` stays untouched when no segment has the
    // title, which is how tapLabel tells the two cases apart.
    for (auto& found : findAll([](const Ref<View>& v) { return std::dynamic_pointer_cast<SegmentedControl>(v) != nullptr; })) {
        auto control = std::static_pointer_cast<SegmentedControl>(found);
        for (long i = 0; i < control->numberOfSegments(); ++i) {
            if (control->titleForSegmentAtIndex(i) != title) continue;
            if (auto cover = modalCover(control)) {
                if (why) *why = "\"" + title + "\" is covered by a " + cover->className();
                return false;
            }
            if (!control->isEnabled() || !control->isEnabledForSegmentAtIndex(i)) {
                if (why) *why = "the segment \"" + title + "\" is disabled";
                return false;
            }
            Rect r = control->rectForSegmentAtIndex(i);
            Point centre = control->convertPointToView(r.center(), w);
            auto hit = w->hitTest(centre, nullptr);
            // A segment has no view of its own to compare with, so the hit must be the control or
            // something inside it. The window test catches a segment scrolled out past the edge.
            if (!w->bounds().contains(centre) || !hit || (hit != control && !hit->isDescendantOfView(control))) {
                if (why) *why = "the segment \"" + title + "\" is covered or off screen";
                return false;
            }
            w->tap(centre);
            return true;
        }
    }
    return false;
}

bool ScreenDriver::tapLabel(const std::string& label, std::string* why) {
    auto v = findByLabel(label);
    // A segment's title is no view of its own; a segmented control also goes by its selected title.
    if (!v || !std::dynamic_pointer_cast<Control>(v) || std::dynamic_pointer_cast<SegmentedControl>(v)) {
        // Segments are tried first unless a plain control has the label: a button "All" wins over
        // a segment "All", but a mere label "All" loses to it. An empty reason means no such
        // segment, and the view found is used.
        std::string segmentWhy;
        if (tapSegment(label, &segmentWhy)) return true;
        if (!segmentWhy.empty()) {
            if (why) *why = segmentWhy;
            return false;
        }
    }
    if (!v) {
        if (why) *why = "no view labelled \"" + label + "\" to tap";
        return false;
    }
    // Asked before the row selection below, which does no hit test and would otherwise select a
    // row behind an alert.
    if (auto cover = modalCover(v)) {
        if (why) *why = "\"" + label + "\" is covered by a " + cover->className();
        return false;
    }
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v)) {
        // A cell that no table above it can place is not a failure yet: it goes on to the
        // hit-tested tap.
        if (selectCell(cell)) return true;
    }
    auto w = window();
    layout();
    if (w && v->window() == w) {
        // A user cannot reach a view under something else: the touch would land on that. A view
        // that takes no touches (a label) passes them to the view holding it.
        Point centre = v->convertPointToView(v->bounds().center(), w);
        if (!w->bounds().contains(centre)) {
            if (why) *why = "\"" + label + "\" is off screen";
            return false;
        }
        auto hit = w->hitTest(centre, nullptr);
        if (hit && !hit->isDescendantOfView(v)) {
            // The touch does not reach the view: a view above it clips it away or takes no
            // touches, another view lies over it, or the view takes touches but not there. A view
            // that takes none (a label, a control shown only) passes them to the view holding it.
            bool takesTouches = v->isUserInteractionEnabled();
            // The order of these three checks picks the message: first a view above that clips or
            // blocks, then a view lying over it, then the view itself refusing the point. Each
            // later message holds because the earlier causes are ruled out.
            if (auto refusing = refusingAncestor(v, takesTouches, w, centre)) {
                if (why)
                    *why = "\"" + label + "\" is " +
                           (refusing->isUserInteractionEnabled() ? "clipped by a " : "inside a touch-blind ") +
                           nameOf(refusing) + ": the tap lands on a " + nameOf(hit);
                return false;
            }
            // A hit that does not hold the view is something drawn over it. A hit that does hold
            // it is where a label's touch properly goes, so that case passes on.
            if (!v->isDescendantOfView(hit)) {
                if (why) *why = "\"" + label + "\" is covered by a " + nameOf(hit);
                return false;
            }
            if (takesTouches) {
                if (why) *why = "\"" + label + "\" takes no touch there: the tap lands on a " + nameOf(hit);
                return false;
            }
        }
        // Inside a cell, outside any control of it: the row's tap.
        auto cell = enclosingCell(v);
        // A label in a row selects the row, but when the hit is a control, such as a switch in the
        // cell, the tap goes to that control and the row stays out of it.
        if (hit && cell && (hit == cell || hit->isDescendantOfView(cell)) && !std::dynamic_pointer_cast<Control>(hit) &&
            selectCell(cell))
            return true;
    }
    if (tap(v)) return true;
    if (why) *why = "\"" + label + "\" cannot be tapped";
    return false;
}

namespace {

// One code point a keystroke; a cut-off sequence at the end goes as it is.
template <class Input> bool typeInto(Input& input, const std::string& text) {
    bool all = true;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the UTF-8 length: 0xC3 shifted right by 5 is 6, so "é"
        // (C3 A9) goes in as one two-byte keystroke. A stray continuation byte counts as one, so
        // the loop still moves on.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, text.size() - i);
        // insertText stands before `&& all` so that it runs even after a refusal: the remaining
        // keystrokes are still typed, as a user would go on typing, and the result reports that
        // one was refused.
        all = input.insertText(text.substr(i, n)) && all;
        i += n;
    }
    return all;
}

}  // namespace

bool ScreenDriver::type(const Ref<TextField>& field, const std::string& text) { return field && typeInto(*field, text); }

bool ScreenDriver::type(const Ref<TextView>& view, const std::string& text) { return view && typeInto(*view, text); }

Ref<TextField> ScreenDriver::focusedField() const {
    auto w = window();
    // Null also when the first responder is some other kind of view.
    return w ? std::dynamic_pointer_cast<TextField>(w->firstResponder()) : nullptr;
}

bool ScreenDriver::scrollBy(const Ref<ScrollView>& scroll, Point delta) {
    // Infinite or NaN distances are refused, as clamping would pass a NaN on into the offset.
    if (!scroll || !scroll->isScrollEnabled() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return false;
    Size content = scroll->contentSize();
    Size frame = scroll->bounds().size;
    EdgeInsets in = scroll->contentInset();
    double minX = -in.left, minY = -in.top;
    // Content 1000 high in a 400 high frame with a bottom inset of 20 scrolls to 620 at most.
    // Content shorter than the frame would give a maximum below the minimum; std::max lifts it,
    // which std::clamp needs.
    double maxX = std::max(minX, content.width + in.right - frame.width);
    double maxY = std::max(minY, content.height + in.bottom - frame.height);
    Point o = scroll->contentOffset();
    scroll->setContentOffset({std::clamp(o.x + delta.x, minX, maxX), std::clamp(o.y + delta.y, minY, maxY)});
    return true;
}

bool ScreenDriver::dragBy(const Ref<ScrollView>& scroll, Point delta) {
    if (!scroll || !scroll->isScrollEnabled() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return false;
    Point from = scroll->contentOffset();
    // The target is limited before the drag is planned, so a distance past the end becomes a
    // shorter drag that comes to rest at the edge.
    Point to = scroll->clampedOffset({from.x + delta.x, from.y + delta.y});
    // The finger lets go a quarter of the way (at most 200 points) short, at the speed that coasts
    // the content there: content decelerating at v comes to rest v * k further on.
    double rate = scroll->decelerationRate();
    // The rate is the share of speed kept per millisecond: 0.998 gives 0.998 / 0.002 / 1000 =
    // 0.499, so 100 points a second coast about 50 points. A rate outside 0 to 1 gives 0, and the
    // finger then covers the whole distance itself.
    double k = rate > 0 && rate < 1 ? rate / (1 - rate) / 1000.0 : 0;
    auto coast = [&](double distance) {
        if (k <= 0) return 0.0;
        double c = distance / 4;
        return std::clamp(c, -200.0, 200.0);
    };
    Point glide{coast(to.x - from.x), coast(to.y - from.y)};
    // For 100 points the glide is 25 and the release is at 75, reached in steps of 18.75. For 1000
    // points the glide stops at 200 and the release is at 800.
    Point release{to.x - glide.x, to.y - glide.y};
    constexpr int kSteps = 4;
    scroll->beginDragging();
    // Each step is a frame: the content is laid out at each offset the finger passes.
    for (int i = 1; i <= kSteps; ++i) {
        // Each offset is worked out from the start, not from the current offset, so rounding or a
        // delegate moving the content does not add up over the steps.
        scroll->dragToOffset({from.x + (release.x - from.x) * i / kSteps, from.y + (release.y - from.y) * i / kSteps});
        scroll->layoutIfNeeded();
    }
    // The finger moves against the content.
    Point fingerVelocity = k > 0 ? Point{-glide.x / k, -glide.y / k} : Point{};
    scroll->endDragging(fingerVelocity);
    // Runs the coasting out before returning, so the caller finds the content at rest.
    scroll->finishScrolling();
    return true;
}

Ref<ScrollView> ScreenDriver::scrollViewAt(std::optional<Point> point) const {
    auto w = window();
    if (!w) return nullptr;
    // With a point, the nearest scroll view at or above the hit view is taken, and there is no
    // fallback when none is there. Without one, a nested scroll view comes before the one holding
    // it.
    if (point) {
        for (auto v = w->hitTest(*point, nullptr); v; v = v->superview())
            if (auto s = std::dynamic_pointer_cast<ScrollView>(v)) return s;
        return nullptr;
    }
    for (auto& v : findAll([](const Ref<View>& v) { return std::dynamic_pointer_cast<ScrollView>(v) != nullptr; }))
        return std::static_pointer_cast<ScrollView>(v);
    return nullptr;
}

bool ScreenDriver::pinch(const Ref<View>& view, double scale) {
    auto w = window();
    for (auto v = view; v; v = v->superview()) {
        for (auto& g : v->gestureRecognizers()) {
            auto p = std::dynamic_pointer_cast<PinchGestureRecognizer>(g);
            if (!p || !p->isEnabled()) continue;
            // The centre is that of the view owning the recognizer, which may be a superview of
            // the one passed in.
            Point c = w ? v->convertPointToView(v->bounds().center(), w) : v->center();
            // The scale is set before each state is sent, because a handler reads it when called:
            // 1 at the start, then the full scale for both the change and the end.
            p->setScale(1);
            p->simulateState(GestureRecognizerState::Began, c);
            p->setScale(scale);
            p->simulateState(GestureRecognizerState::Changed, c);
            p->simulateState(GestureRecognizerState::Ended, c);
            return true;
        }
    }
    return false;
}

bool ScreenDriver::pinchAt(Point point, double scale) {
    auto w = window();
    // A point that hits nothing gives pinch a null view, which it answers with false.
    return w && pinch(w->hitTest(point, nullptr), scale);
}

std::vector<Ref<View>> ScreenDriver::unlabelledControls() const {
    auto w = window();
    if (!w) return {};
    auto nameable = [](const Ref<View>& v) { return !v->accessibilityLabel().empty() || !textOf(v).empty(); };
    auto tappable = [](const Ref<View>& v) {
        if (std::dynamic_pointer_cast<Control>(v)) return true;
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v)) {
            // A row that cannot be selected is no tap target, whether the cell or its table rules
            // it out, so plain display rows are not reported.
            if (cell->selectionStyle() == TableViewCellSelectionStyle::None) return false;
            auto table = enclosingTable(cell);
            return table && table->allowsSelection();
        }
        if (!v->isUserInteractionEnabled()) return false;
        for (const auto& g : v->gestureRecognizers())
            if (g->isEnabled() && std::dynamic_pointer_cast<TapGestureRecognizer>(g)) return true;
        return false;
    };
    auto found = findAll([&](const Ref<View>& v) {
        if (!tappable(v) || !reachable(w, v)) return false;
        if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(v)) {
            // A label on the control as a whole is enough; without one, a single untitled segment
            // gets the control reported.
            if (!v->accessibilityLabel().empty()) return false;
            for (long i = 0; i < segments->numberOfSegments(); ++i)
                if (auto title = segments->titleForSegmentAtIndex(i); !title || title->empty()) return true;
            return false;
        }
        if (nameable(v)) return false;
        // A control named by the text it holds (a cell's labels, a button's title label).
        bool named = false;
        std::function<void(const Ref<View>&)> walk = [&](const Ref<View>& sub) {
            if (named || sub->isHidden() || sub->alpha() < 0.01) return;
            // Nested controls and cells need names of their own and do not name their holder: a
            // selectable row whose one labelled part is a switch is still reported.
            if (sub != v && (std::dynamic_pointer_cast<Control>(sub) || std::dynamic_pointer_cast<TableViewCell>(sub))) return;
            if (sub != v && nameable(sub)) named = true;
            for (const auto& s : sub->subviews()) walk(s);
        };
        walk(v);
        return !named;
    });
    return found;
}

std::string ScreenDriver::describe(const Ref<View>& view) {
    if (!view) return "nothing";
    std::string s = nameOf(view);
    if (auto w = view->window()) {
        Rect r = view->convertRectToView(view->bounds(), w);
        // Rounded to whole points for reading, so 9.6 prints as 10.
        auto n = [](double v) { return std::to_string(static_cast<long>(std::lround(v))); };
        s += " at (" + n(r.minX()) + "," + n(r.minY()) + " " + n(r.width()) + "x" + n(r.height()) + ")";
    }
    // Starts at the view itself and stops at the first owner, so a child controller is named
    // rather than its container.
    for (auto p = view; p; p = p->superview())
        if (auto owner = p->owningController()) {
            s += " in " + owner->className();
            break;
        }
    return s;
}

Ref<View> ScreenDriver::modalCover(const Ref<View>& view) {
    std::vector<Ref<View>> modals;
    for (auto& a : AlertView::visibleAlerts()) modals.push_back(a);
    for (auto& a : ActionSheet::visibleSheets()) modals.push_back(a);
    // Read from the back, so sheets are looked at before alerts and later ones before earlier
    // ones. A null view belongs to none of them and gets the last one up.
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (!view || !view->isDescendantOfView(*it)) return *it;
    return nullptr;
}

bool ScreenDriver::selectRow(const Ref<TableView>& table, const IndexPath& path) {
    // The section is checked before its row count is asked for, so the table is not queried about
    // a section it does not have.
    if (!table || path.section < 0 || path.section >= table->numberOfSections() || path.row < 0 ||
        path.row >= table->numberOfRowsInSection(path.section))
        return false;
    // A row without a cell is scrolled in without animation, so that it is in place before the
    // selection on the next line. True means the row exists and the tap was sent, not that the
    // table accepted it.
    if (!table->cellForRowAtIndexPath(path))
        table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
    table->userSelectRowAtIndexPath(path);
    return true;
}

Ref<TableView> ScreenDriver::frontTable() const {
    auto tables = findAll([](const Ref<View>& v) { return std::dynamic_pointer_cast<TableView>(v) != nullptr; });
    auto w = window();
    // Goes front to back, so an open table on top wins over one further behind that a touch can
    // also reach.
    for (auto& v : tables)
        if (reachable(w, v)) return std::static_pointer_cast<TableView>(v);
    // None a touch can reach: the front-most in the view tree.
    return tables.empty() ? nullptr : std::static_pointer_cast<TableView>(tables.front());
}

bool ScreenDriver::isReachable(const Ref<View>& view) const { return reachable(window(), view); }

bool ScreenDriver::pressAlertButton(const std::string& title) {
    auto alerts = AlertView::visibleAlerts();
    // While an alert is up its answer is final: sheets are asked only when there is none.
    if (!alerts.empty()) return alerts.back()->pressButtonWithTitle(title);
    auto sheets = ActionSheet::visibleSheets();
    return !sheets.empty() && sheets.back()->pressButtonWithTitle(title);
}

bool ScreenDriver::pressAlertButton(long index) {
    auto alerts = AlertView::visibleAlerts();
    if (!alerts.empty()) {
        // Valid indexes run from 0 to one less than the number of buttons. The range is checked
        // here because the press itself reports nothing back.
        if (index < 0 || index >= alerts.back()->numberOfButtons()) return false;
        alerts.back()->pressButtonAtIndex(index);
        return true;
    }
    auto sheets = ActionSheet::visibleSheets();
    if (sheets.empty() || index < 0 || index >= sheets.back()->numberOfButtons()) return false;
    sheets.back()->pressButtonAtIndex(index);
    return true;
}

}  // namespace os
