#pragma once
// Drives a window as a user would, without any test framework: find views by accessibility label
// or shown text, tap through hit testing, type into a field through its delegate's filter,
// scroll, select table rows and press alert and action-sheet buttons. The scenario runner and the
// window host use it; test drivers may build on it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/Geometry.h"
#include "os/ui/IndexPath.h"
#include "os/ui/View.h"

namespace os {

class Window;
class ScrollView;
class TableView;
class TableViewCell;
class TextField;
class TextView;

class ScreenDriver {
public:
    // Drives `window`, or the application's key window at each call when none is given.
    explicit ScreenDriver(Ref<Window> window = nullptr);

    Ref<Window> window() const;
    void layout();

    // The text a view shows: a label's text, a button's title, a field's text, a cell's label.
    static std::string textOf(const Ref<View>& view);
    // Shown views (none hidden or transparent up the tree) matching, front-most first.
    std::vector<Ref<View>> findAll(const std::function<bool(const Ref<View>&)>& match) const;
    // By accessibility label, then shown text; a control wins over the label inside it.
    Ref<View> findByLabel(const std::string& label) const;
    // True when a shown view at least partly inside the window shows exactly this text or has
    // it as its label, or an alert on screen has it as title, message or button.
    bool isTextShown(const std::string& text) const;

    // A tap at the view's centre through hit testing; the hit view, or nullptr.
    Ref<View> tap(const Ref<View>& view);
    // Finds and taps; a table cell, or a label in one, is selected as a user's row tap; a title
    // of a segmented control's segment taps that segment. False (with the reason in `why`) when
    // none is shown or another view, such as an alert, covers its centre.
    bool tapLabel(const std::string& label, std::string* why = nullptr);
    // A tap on the front-most segment titled `title`. False when there is none (`why` left
    // empty) or it cannot be reached (the reason in `why`).
    bool tapSegment(const std::string& title, std::string* why = nullptr);
    // Whether a touch inside the window could land on the view (or on something inside it).
    bool isReachable(const Ref<View>& view) const;

    // Types into the field one code point a keystroke through its delegate's filter; false when
    // a keystroke was refused.
    static bool type(const Ref<TextField>& field, const std::string& text);
    static bool type(const Ref<TextView>& view, const std::string& text);
    // The window's first responder when it is a text field.
    Ref<TextField> focusedField() const;

    // Moves the content by (dx, dy), kept inside the content, as a wheel does (no drag); false
    // without a scroll view or when it does not scroll.
    static bool scrollBy(const Ref<ScrollView>& scroll, Point delta);
    // The same distance as a finger's drag: the drag begins, follows the finger, lets go at the
    // speed that coasts the content the rest of the way, and the deceleration runs to its end, so
    // the delegate hears every call a finger brings (and may move where the content comes to rest).
    static bool dragBy(const Ref<ScrollView>& scroll, Point delta);
    // The front-most scroll view under a window point, or the front-most shown one when
    // `point` is not given.
    Ref<ScrollView> scrollViewAt(std::optional<Point> point = std::nullopt) const;

    // A pinch to `scale` on the first pinch recognizer of the view or the nearest superview that
    // has one: began, changed, ended at the view's centre. False when none has one.
    bool pinch(const Ref<View>& view, double scale);
    // The same at a window point, on the view hit there (or its superviews).
    bool pinchAt(Point point, double scale);

    // Views a touch can reach that a shopper can tap or type into but a scenario cannot name (no
    // accessibility label, no text): buttons, fields, switches, sliders, steppers, segmented
    // controls with an untitled segment, rows of a selectable table, views with a tap recognizer.
    std::vector<Ref<View>> unlabelledControls() const;
    // A view for a failure message: class, label or identifier, frame in the window, and the
    // controller that owns the nearest view above it.
    static std::string describe(const Ref<View>& view);

    // The alert or action sheet on screen that `view` is not part of: it takes every touch.
    static Ref<View> modalCover(const Ref<View>& view);

    // A user's row tap (scrolled into view first). False for a row that does not exist.
    static bool selectRow(const Ref<TableView>& table, const IndexPath& path);
    // The front-most table a touch can reach (not one behind the screen, such as a closed
    // drawer's); the front-most in the view tree when none can be reached.
    Ref<TableView> frontTable() const;

    // The top alert's button, then the top action sheet's. False when neither has it.
    static bool pressAlertButton(const std::string& title);
    static bool pressAlertButton(long index);

private:
    Ref<Window> window_;
};

}  // namespace os
