#pragma once
// The pricing tables' cell nibs, registered for the phone and the tablet alike.

#include <string>
#include <vector>

#include "os/ui/Nib.h"

// Registers `nibName` + "_iPhone" and + "_iPad": loading either makes a cell with `make()`.
template <class Make> void zvRegisterCellNibs(const std::string& nibName, Make make) {
    for (const char* suffix : {"_iPhone", "_iPad"})
        os::Nib::registerNib(nibName + suffix, [make](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
            return {make()};
        });
}

// The same; when the nib's owner is an `Owner`, `attach(owner, cell)` connects the new cell to it.
template <class Owner, class Make, class Attach>
void zvRegisterCellNibs(const std::string& nibName, Make make, Attach attach) {
    for (const char* suffix : {"_iPhone", "_iPad"})
        os::Nib::registerNib(nibName + suffix, [make, attach](const os::Ref<os::Object>& owner) {
            auto cell = make();
            if (auto controller = std::dynamic_pointer_cast<Owner>(owner)) attach(controller, cell);
            return std::vector<os::Ref<os::Object>>{cell};
        });
}
