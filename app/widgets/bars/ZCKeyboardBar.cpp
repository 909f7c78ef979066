#include "app/widgets/bars/ZCKeyboardBar.h"

#include <string>

#include "os/ui/BarButtonItem.h"
#include "os/ui/Toolbar.h"

void ZCKeyboardBar::style(os::Toolbar& bar) {
    bar.setTintColor(os::Color::white());
    bar.setBarTintColor(os::Color::darkGray());
    bar.setTranslucent(false);
}

os::Ref<os::Toolbar> ZCKeyboardBar::withDone(double width, std::function<void()> done) {
    auto bar = os::make<os::Toolbar>(os::Rect(0, 0, width, 44));
    style(*bar);
    auto item = os::make<os::BarButtonItem>(std::string("Done"), os::BarButtonItemStyle::Bordered,
                                            [done = std::move(done)](os::BarButtonItem&) { done(); });
    bar->setItems({os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), item});
    return bar;
}
