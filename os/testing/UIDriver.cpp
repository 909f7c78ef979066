/*
 * Acts on a window as a user would and reads back what it shows. Finding, tapping and typing
 * mostly go through screen_ and ScreenDriver, while scrolling, sheets, gestures and snapshots work
 * on the controls directly. Time moves through os::testing, so a test acts, lets work and
 * transitions run with settle() or finishTransitions(), and then looks. Snapshots and taps at a
 * point lay the window out first, so they see pending changes.
 */
#include "os/testing/UIDriver.h"

#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TabBarController.h"
#include "os/ui/WebView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os::testing {

UIDriver::UIDriver(Ref<Window> window) : screen_(std::move(window)) {}

Ref<Window> UIDriver::window() const { return screen_.window(); }

void UIDriver::layout() { screen_.layout(); }

// ---- Finding ----

std::string UIDriver::textOf(const Ref<View>& view) { return ScreenDriver::textOf(view); }

std::vector<Ref<View>> UIDriver::findAll(const std::function<bool(const Ref<View>&)>& match) const {
    return screen_.findAll(match);
}

Ref<View> UIDriver::findByLabel(const std::string& label) const { return screen_.findByLabel(label); }

Ref<View> UIDriver::findByIdentifier(const std::string& identifier) const {
    // When several views share the identifier, the first in findAll()'s order wins.
    auto hits = findAll([&](const Ref<View>& v) { return v->accessibilityIdentifier() == identifier; });
    return hits.empty() ? nullptr : hits.front();
}

// ---- Touches ----

Ref<View> UIDriver::tap(const Ref<View>& view) { return screen_.tap(view); }

Ref<View> UIDriver::tapAt(Point windowPoint) {
    auto w = window();
    if (!w) return nullptr;
    // The point is resolved against view frames, so these must be current before the tap.
    layout();
    return w->tap(windowPoint);
}

bool UIDriver::tapLabel(const std::string& label, std::string* why) { return screen_.tapLabel(label, why); }

bool UIDriver::tapWebElement(const Ref<WebView>& webView, const std::string& text) {
    if (!webView) return false;
    bool tapped = webView->tapElementWithText(text);
    // Runs whether or not an element was tapped, so the views are laid out when the caller looks
    // next.
    layout();
    return tapped;
}

// ---- Text ----

bool UIDriver::type(const Ref<TextField>& field, const std::string& text) { return ScreenDriver::type(field, text); }

bool UIDriver::type(const Ref<TextView>& view, const std::string& text) { return ScreenDriver::type(view, text); }

bool UIDriver::paste(const Ref<TextView>& view, const std::string& text) { return view && view->paste(text); }

bool UIDriver::deleteBackward(const Ref<TextView>& view, int count) {
    if (!view) return false;
    bool all = true;
    // The call stands left of && so that it is made count times even after a failure: if the
    // second of three fails, the third still runs and the result is false. A count of 0 or less
    // returns true and deletes nothing.
    for (int i = 0; i < count; ++i) all = view->deleteBackward() && all;
    return all;
}

bool UIDriver::paste(const Ref<TextField>& field, const std::string& text) { return field && field->paste(text); }

bool UIDriver::deleteBackward(const Ref<TextField>& field, int count) {
    if (!field) return false;
    bool all = true;
    // As for text views, a failed deletion does not stop the remaining ones.
    for (int i = 0; i < count; ++i) all = field->deleteBackward() && all;
    return all;
}

bool UIDriver::pressReturn(const Ref<TextField>& field) { return field && field->pressReturn(); }

// ---- Scrolling ----

void UIDriver::scrollTo(const Ref<ScrollView>& scroll, Point offset) {
    if (scroll) scroll->setContentOffset(offset);
}

void UIDriver::drag(const Ref<ScrollView>& scroll, Point fingerTranslation, Point fingerVelocity, int steps) {
    if (!scroll) return;
    // Guards the division below. The translation is split evenly, so {0, -100} in 4 steps makes
    // four moves of {0, -25}; the velocity is handed over only at release.
    steps = std::max(1, steps);
    scroll->beginDragging();
    for (int i = 0; i < steps; ++i) scroll->dragBy({fingerTranslation.x / steps, fingerTranslation.y / steps});
    scroll->endDragging(fingerVelocity);
}

void UIDriver::finishScrolling(const Ref<ScrollView>& scroll) {
    if (scroll) scroll->finishScrolling();
}

bool UIDriver::tapStatusBar() {
    auto candidates = findAllOf<ScrollView>();
    std::erase_if(candidates, [](const Ref<ScrollView>& s) { return !s->scrollsToTop(); });
    // Acts only when exactly one of the scroll views found accepts scroll-to-top. With two
    // candidates neither moves and the result is false.
    if (candidates.size() != 1) return false;
    return candidates.front()->scrollToTop();
}

// ---- Tables ----

Ref<TableViewCell> UIDriver::cellAt(const Ref<TableView>& table, const IndexPath& path) {
    if (!table) return nullptr;
    // An empty rectangle is taken to mean that there is no such row, so the table is not asked to
    // scroll to it.
    if (table->rectForRowAtIndexPath(path).isEmpty()) return nullptr;
    if (auto c = table->cellForRowAtIndexPath(path)) return c;
    // Reached when the row has no cell at present. Scrolling without animation lets the cell be
    // asked for again at once, but it leaves the table at a new offset.
    table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
    return table->cellForRowAtIndexPath(path);
}

bool UIDriver::selectRow(const Ref<TableView>& table, const IndexPath& path) {
    return ScreenDriver::selectRow(table, path);
}

Ref<TableViewCell> UIDriver::cellWithText(const std::string& text) const {
    // Needs an exact match on the text or the accessibility label. It does not scroll, so a row
    // that has no cell yet is not found; cellAt() can bring one in by its path.
    for (auto& c : findAllOf<TableViewCell>())
        if (textOf(c) == text || c->accessibilityLabel() == text) return c;
    return nullptr;
}

// ---- Alerts and sheets ----

std::vector<AlertInfo> UIDriver::alerts() const {
    std::vector<AlertInfo> out;
    // An absent title or message is reported as an empty string, so the two cases look the same to
    // the caller.
    for (auto& a : AlertView::visibleAlerts())
        out.push_back({a->title().value_or(""), a->message().value_or(""), a->buttonTitles(), a->cancelButtonIndex()});
    return out;
}

Ref<AlertView> UIDriver::topAlert() const {
    auto list = AlertView::visibleAlerts();
    // The last entry of the list is taken as the topmost alert.
    return list.empty() ? nullptr : list.back();
}

// Only the top alert: an action sheet has its own presses below.
bool UIDriver::pressAlertButton(long index) { return topAlert() && ScreenDriver::pressAlertButton(index); }

bool UIDriver::pressAlertButton(const std::string& title) { return topAlert() && ScreenDriver::pressAlertButton(title); }

Ref<ActionSheet> UIDriver::topActionSheet() const {
    auto list = ActionSheet::visibleSheets();
    return list.empty() ? nullptr : list.back();
}

std::vector<std::string> UIDriver::actionSheetButtons() const {
    auto s = topActionSheet();
    return s ? s->buttonTitles() : std::vector<std::string>{};
}

bool UIDriver::pressActionSheetButton(long index) {
    auto s = topActionSheet();
    // The press itself reports nothing, so the index is checked here and true means that it was in
    // range and passed on.
    if (!s || index < 0 || index >= s->numberOfButtons()) return false;
    s->pressButtonAtIndex(index);
    return true;
}

bool UIDriver::pressActionSheetButton(const std::string& title) {
    auto s = topActionSheet();
    return s && s->pressButtonWithTitle(title);
}

// ---- Gestures ----

bool UIDriver::pinch(const Ref<View>& view, const std::vector<double>& scales) {
    if (!view) return false;
    // Drives the first enabled pinch recognizer through Began, one Changed for each scale, and
    // Ended, then stops; false means that the view has none enabled.
    for (auto& g : view->gestureRecognizers()) {
        auto p = std::dynamic_pointer_cast<PinchGestureRecognizer>(g);
        if (!p || !p->isEnabled()) continue;
        auto w = window();
        // The gesture stays at the middle of the view, in window coordinates. Without a window it
        // falls back to the view's own center().
        Point c = w ? view->convertPointToView(view->bounds().center(), w) : view->center();
        // Clears the scale an earlier pinch left behind, so Began starts from 1.
        p->setScale(1);
        p->simulateState(GestureRecognizerState::Began, c);
        for (double s : scales) {
            // Scales are totals since the start, not factors to multiply: {1.5, 2} ends at 2, not
            // 3.
            p->setScale(s);
            p->simulateState(GestureRecognizerState::Changed, c);
        }
        p->simulateState(GestureRecognizerState::Ended, c);
        return true;
    }
    return false;
}

bool UIDriver::pan(const Ref<View>& view, const std::vector<Point>& translations, Point velocity) {
    if (!view) return false;
    for (auto& g : view->gestureRecognizers()) {
        auto p = std::dynamic_pointer_cast<PanGestureRecognizer>(g);
        if (!p || !p->isEnabled()) continue;
        auto w = window();
        Point c = w ? view->convertPointToView(view->bounds().center(), w) : view->center();
        // Clears the translation of an earlier pan before handlers see Began.
        p->setSimulatedTranslation({});
        p->simulateState(GestureRecognizerState::Began, c);
        for (auto t : translations) {
            // Translations are also totals from the start: {10, 0} then {30, 0} puts the finger 10
            // and then 30 points right of the centre, not 40.
            p->setSimulatedTranslation(t);
            p->simulateState(GestureRecognizerState::Changed, {c.x + t.x, c.y + t.y});
        }
        // Set before Ended is sent, so a handler that reads the velocity on release gets this one.
        p->setSimulatedVelocity(velocity);
        // With no translations the pan ends where it began.
        Point last = translations.empty() ? Point{} : translations.back();
        p->simulateState(GestureRecognizerState::Ended, {c.x + last.x, c.y + last.y});
        return true;
    }
    return false;
}

// ---- Time ----

void UIDriver::advance(double seconds) { os::testing::advance(seconds); }

void UIDriver::settle(int rounds, double seconds) {
    // Work that finishes may start timers, and timers may start more work, hence several rounds. A
    // round that stays busy records a test failure in waitForIdle(), but the remaining rounds
    // still run. With seconds at 0 or less the extra clock move is skipped.
    for (int i = 0; i < rounds; ++i) {
        os::testing::waitForIdle();
        if (seconds > 0) os::testing::advance(seconds);
        layout();
    }
}

// Goes 0.05 s beyond the transition's length, so its end falls inside the interval and not on its
// edge.
void UIDriver::finishTransitions() { os::testing::advance(ViewController::kTransitionDuration + 0.05); }

// ---- Controllers ----

Ref<ViewController> UIDriver::rootViewController() const {
    auto w = window();
    return w ? w->rootViewController() : nullptr;
}

Ref<ViewController> UIDriver::visibleViewController() const {
    auto c = rootViewController();
    if (!c) return nullptr;
    // Walks down to the innermost controller, for example from a tab bar to its selected
    // navigation controller to the top of that stack. A presented controller is followed first at
    // each level, because it covers the containers. A container with nothing inside is itself the
    // answer, and the bound of 64 steps ends the walk if controllers ever form a loop.
    for (int guard = 0; guard < 64; ++guard) {
        if (auto p = c->presentedViewController()) {
            c = p;
            continue;
        }
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(c); nav && nav->topViewController()) {
            c = nav->topViewController();
            continue;
        }
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(c); tab && tab->selectedViewController()) {
            c = tab->selectedViewController();
            continue;
        }
        break;
    }
    return c;
}

std::vector<Ref<ViewController>> UIDriver::navigationStack() const {
    auto v = visibleViewController();
    if (!v) return {};
    // The stack belongs to the visible controller, so a presented screen without a navigation
    // controller gives an empty list even if the screen beneath it has one.
    if (auto nav = v->navigationController()) return nav->viewControllers();
    return {};
}

// ---- Snapshots ----

Ref<Image> UIDriver::snapshot() {
    auto w = window();
    if (!w) return nullptr;
    layout();
    return w->snapshot();
}

bool UIDriver::writeSnapshot(const std::string& path) {
    auto w = window();
    if (!w) return false;
    layout();
    return w->writeSnapshot(path);
}

Color UIDriver::pixelAt(Point p) {
    auto img = snapshot();
    // No image gives the clear colour, which a caller cannot tell from a transparent pixel.
    if (!img) return Color::clear();
    // Turns points into pixels, dropping the fraction: at scale 2, {10.3, 5} reads pixel (20, 10).
    // Each call renders a new snapshot, so to check many points it is cheaper to take one
    // snapshot() and read from that.
    return img->pixelAt(static_cast<int>(p.x * img->scale()), static_cast<int>(p.y * img->scale()));
}

}  // namespace os::testing
