#pragma once
// Cell factory helpers shared by the list views' reuse registries.
#include <string>
#include <utility>

namespace os::reuse {

// Registers `factory` under `identifier`; an empty factory removes the registration.
template <class Map, class Factory>
void setFactory(Map& factories, const std::string& identifier, Factory factory) {
    if (!factory) {
        factories.erase(identifier);
        return;
    }
    factories[identifier] = std::move(factory);
}

// `factory` wrapped so its cells come out as a storyboard prototype's: reuse identifier set,
// the cell and its subviews marked as loaded from a nib, then awoken.
template <class Factory>
Factory prototypeFactory(const std::string& identifier, Factory factory) {
    return [factory = std::move(factory), identifier] {
        auto cell = factory();
        if (!cell) return cell;
        cell->setReuseIdentifier(identifier);
        cell->setFromNib(true);
        for (auto& v : cell->allSubviews()) v->setFromNib(true);
        cell->awakeFromNib();
        return cell;
    };
}

}  // namespace os::reuse
