#pragma once
// Appearance proxies: values set for a view class (optionally only inside containers of a given
// view or controller class). They are recorded, and applied to views made after they were set
// when those views first enter a window.
//   Appearance::forClass<Slider>().set("thumbImage", image, ControlStateNormal);
//   Appearance::forClass<SegmentedControl>().whenContainedIn<ReviewController>().set("tintColor", Color::clear());
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"
#include "os/gfx/Geometry.h"
#include "os/ui/Responder.h"

namespace os {

class Image;
class View;

using AppearanceValue = std::variant<Color, Font, Ref<Image>, TextAttributes, Size, Point, double, bool, std::string>;

struct AppearanceRecord {
    std::string className;                // the view class, as named
    std::vector<std::string> containers;  // innermost last; empty: anywhere
    std::string property;                 // "tintColor", "backgroundImage", "titleTextAttributes", ...
    unsigned state = 0;                   // control state, where it applies
    int metrics = 0;                      // bar metrics or segment type, where it applies
    AppearanceValue value;
    unsigned long serial = 0;             // views made after this serial get it
    std::function<bool(const View&)> matchesClass;
    std::vector<std::function<bool(const Responder&)>> matchesContainer;
};

class Appearance {
public:
    template <class T> static Appearance forClass() {
        Appearance a;
        a.className_ = demangledClassName(typeid(T));
        a.matchesClass_ = [](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; };
        return a;
    }
    // Only inside a view or controller of class C (anywhere up the superview and controller chain).
    template <class C> Appearance whenContainedIn() const {
        Appearance a = *this;
        a.containers_.push_back(demangledClassName(typeid(C)));
        a.matchesContainer_.push_back([](const Responder& r) { return dynamic_cast<const C*>(&r) != nullptr; });
        return a;
    }
    // The same by class name (the unqualified C++ name), for a container class this code cannot see.
    Appearance whenContainedInClassNamed(const std::string& name) const {
        Appearance a = *this;
        a.containers_.push_back(name);
        a.matchesContainer_.push_back([name](const Responder& r) { return r.className() == name; });
        return a;
    }

    const Appearance& set(std::string property, AppearanceValue value, unsigned state = 0, int metrics = 0) const;

    // Every recorded value, in the order set.
    static std::vector<AppearanceRecord> records();
    // The values that apply to `view` where it is now, in the order set (later ones win).
    static std::vector<AppearanceRecord> recordsFor(const View& view);
    // The serial a view made now gets.
    static unsigned long nextViewSerial();
    static void reset();

private:
    std::string className_;
    std::vector<std::string> containers_;
    std::function<bool(const View&)> matchesClass_;
    std::vector<std::function<bool(const Responder&)>> matchesContainer_;
};

}  // namespace os
