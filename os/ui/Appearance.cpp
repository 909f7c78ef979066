/*
 * Keeps one shared list of appearance records and picks out those that apply to a view. Records
 * and views are ordered by one serial counter, which moves on when a view is made and not when a
 * value is set.
 */
#include "os/ui/Appearance.h"

#include "os/base/Singleton.h"
#include "os/ui/View.h"

namespace os {

namespace {

struct State {
    std::vector<AppearanceRecord> records;
    unsigned long serial = 0;
    bool registered = false;
};

State& state() {
    static State s;
    if (!s.registered) {
        s.registered = true;
        registerSingletonReset("os.ui.Appearance", [] { Appearance::reset(); });
    }
    return s;
}

// Walks from the view outwards: superviews and the controllers that own them.
bool containedIn(const View& view, const std::function<bool(const Responder&)>& match) {
    // The view itself is not tested as a container, but its own controller is, after the
    // superviews.
    for (auto v = view.superview(); v; v = v->superview()) {
        if (match(*v)) return true;
        if (auto c = v->owningController(); c && match(*c)) return true;
    }
    if (auto c = view.owningController(); c && match(*c)) return true;
    return false;
}

}  // namespace

const Appearance& Appearance::set(std::string property, AppearanceValue value, unsigned st, int metrics) const {
    auto& s = state();
    AppearanceRecord r;
    r.className = className_;
    r.containers = containers_;
    r.property = std::move(property);
    r.state = st;
    r.metrics = metrics;
    r.value = std::move(value);
    r.serial = s.serial;
    r.matchesClass = matchesClass_;
    r.matchesContainer = matchesContainer_;
    s.records.push_back(std::move(r));
    return *this;
}

std::vector<AppearanceRecord> Appearance::records() { return state().records; }

std::vector<AppearanceRecord> Appearance::recordsFor(const View& view) {
    std::vector<AppearanceRecord> out;
    for (const auto& r : state().records) {
        // A record set at serial 4 reaches the next view, which gets 5; a record set after that
        // carries 5 and skips it.
        if (r.serial >= view.appearanceSerial()) continue;  // set after the view was made
        if (r.matchesClass && !r.matchesClass(view)) continue;
        bool inside = true;
        for (const auto& m : r.matchesContainer) inside = inside && containedIn(view, m);
        if (inside) out.push_back(r);
    }
    return out;
}

unsigned long Appearance::nextViewSerial() { return ++state().serial; }

void Appearance::reset() {
    auto& s = state();
    // The serial is kept: restarting it would let older views, with their higher serials, pick up
    // values set later.
    s.records.clear();
}

}  // namespace os
