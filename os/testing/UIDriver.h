#pragma once
// Drives a window as a user would, for tests: find views by accessibility label, text, identifier
// or class; tap through hit testing; type through the text delegate's filter; scroll and
// decelerate; select table rows; press alert and action-sheet buttons; pinch and pan; move the
// virtual clock so animations and transitions finish; read the controller stack; snapshot.
// Finding, tapping, typing and row selection are the window host's ScreenDriver; this adds what
// only tests need.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"
#include "os/host/ScreenDriver.h"
#include "os/ui/IndexPath.h"
#include "os/ui/View.h"

namespace os {

class WebView;
class View;
class Window;
class Image;
class ViewController;
class ScrollView;
class TableView;
class TableViewCell;
class TextField;
class TextView;
class AlertView;
class ActionSheet;
class GestureRecognizer;
}  // namespace os

namespace os::testing {

struct AlertInfo {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // in index order
    long cancelButtonIndex = -1;
};

class UIDriver {
public:
    // Drives `window`, or the application's key window when none is given.
    explicit UIDriver(Ref<Window> window = nullptr);

    Ref<Window> window() const;
    // Lays out the window's tree with the controllers' layout hooks.
    void layout();

    // ---- Finding (visible views only: hidden ones and those inside hidden ones are skipped) ----
    // The accessibility label, or for labels, buttons, text fields and cells their text; a control
    // or cell wins over the label inside it. nullptr for an empty label.
    Ref<View> findByLabel(const std::string& label) const;
    Ref<View> findByText(const std::string& text) const { return findByLabel(text); }
    Ref<View> findByIdentifier(const std::string& identifier) const;
    std::vector<Ref<View>> findAll(const std::function<bool(const Ref<View>&)>& match) const;
    template <class T> Ref<T> find() const {
        for (auto& v : findAll([](const Ref<View>& v) { return dynamic_cast<T*>(v.get()) != nullptr; }))
            return std::static_pointer_cast<T>(v);
        return nullptr;
    }
    template <class T> std::vector<Ref<T>> findAllOf() const {
        std::vector<Ref<T>> out;
        for (auto& v : findAll([](const Ref<View>& v) { return dynamic_cast<T*>(v.get()) != nullptr; }))
            out.push_back(std::static_pointer_cast<T>(v));
        return out;
    }
    // The text a view shows (label, button title, field text, cell text); "" when none.
    static std::string textOf(const Ref<View>& view);

    // ---- Touches ----
    // A tap at the view's centre, through hit testing. Returns the view that was hit.
    Ref<View> tap(const Ref<View>& view);
    Ref<View> tapAt(Point windowPoint);
    // Finds by label or text and taps; a table cell is selected as a user's row tap. False when
    // there is no such view or another, such as an alert, covers it (the reason in `why`).
    bool tapLabel(const std::string& label, std::string* why = nullptr);
    // Taps the element of the web view's page whose onclick handler is written around `text`;
    // false when there is none or its handler does not navigate.
    bool tapWebElement(const Ref<WebView>& webView, const std::string& text);

    // ---- Text ----
    // Each character goes through the delegate's filter as one edit (a paste is one edit).
    bool type(const Ref<TextField>& field, const std::string& text);
    bool paste(const Ref<TextField>& field, const std::string& text);
    bool deleteBackward(const Ref<TextField>& field, int count = 1);
    bool pressReturn(const Ref<TextField>& field);
    // The same for text views.
    bool type(const Ref<TextView>& view, const std::string& text);
    bool paste(const Ref<TextView>& view, const std::string& text);
    bool deleteBackward(const Ref<TextView>& view, int count = 1);

    // ---- Scrolling ----
    void scrollTo(const Ref<ScrollView>& scroll, Point offset);
    // A drag by a finger translation in steps; ends with the finger velocity. With a velocity the
    // view decelerates on the clock; finishScrolling jumps to the end.
    void drag(const Ref<ScrollView>& scroll, Point fingerTranslation, Point fingerVelocity = {}, int steps = 4);
    void finishScrolling(const Ref<ScrollView>& scroll);
    // The status-bar tap: scrolls the one visible scroll view that has scrollsToTop to the top;
    // with none or several, nothing moves. Returns whether one scrolled.
    bool tapStatusBar();

    // ---- Tables ----
    // Scrolls the row into view (no animation) and returns its cell.
    Ref<TableViewCell> cellAt(const Ref<TableView>& table, const IndexPath& path);
    // A user's tap on a row (scrolled into view first). False for a row that does not exist.
    bool selectRow(const Ref<TableView>& table, const IndexPath& path);
    // The first cell, anywhere in the window's tables, whose text matches; nullptr when none.
    Ref<TableViewCell> cellWithText(const std::string& text) const;

    // ---- Alerts and action sheets ----
    std::vector<AlertInfo> alerts() const;
    Ref<AlertView> topAlert() const;
    bool pressAlertButton(long index);
    bool pressAlertButton(const std::string& title);
    Ref<ActionSheet> topActionSheet() const;
    std::vector<std::string> actionSheetButtons() const;
    bool pressActionSheetButton(long index);
    bool pressActionSheetButton(const std::string& title);

    // ---- Gestures ----
    // Began, Changed for each scale, Ended on the view's first pinch recognizer.
    bool pinch(const Ref<View>& view, const std::vector<double>& scales);
    // Began, Changed for each translation, Ended with the velocity, on its first pan recognizer.
    bool pan(const Ref<View>& view, const std::vector<Point>& translations, Point velocity = {});

    // ---- Time ----
    void advance(double seconds);
    // `rounds` times: every queue run dry, the clock moved on by `seconds` (when above 0), the
    // window laid out.
    void settle(int rounds, double seconds = 0);
    // Lets pushes, pops, presentations and dismissals finish.
    void finishTransitions();

    // ---- Controllers ----
    Ref<ViewController> rootViewController() const;
    // What the user sees on top: the topmost presented controller, else the root, descending
    // into navigation tops and selected tabs.
    Ref<ViewController> visibleViewController() const;
    std::vector<Ref<ViewController>> navigationStack() const;

    // ---- Snapshots ----
    Ref<Image> snapshot();
    bool writeSnapshot(const std::string& path);
    // The colour at a point (in points) of a fresh snapshot.
    Color pixelAt(Point p);

private:
    ScreenDriver screen_;
};

}  // namespace os::testing
