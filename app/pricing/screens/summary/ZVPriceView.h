#pragma once
// One price slot of the pricing header: "N/A" for a missing or non-positive price.

#include <optional>

#include "os/ui/View.h"

namespace os {
class Label;
}

class ZVPriceView : public os::View {
public:
    explicit ZVPriceView(const os::Rect& frame = {}) : os::View(frame) {}
    // A slot with its value label.
    static os::Ref<ZVPriceView> priceView(const os::Rect& frame);

    const os::Ref<os::Label>& value() const { return value_; }
    void setValue(os::Ref<os::Label> label) { value_ = std::move(label); }

    void setPrice(std::optional<double> price);
    void clear();

    std::string className() const override { return "ZVPriceView"; }

private:
    os::Ref<os::Label> value_;
};
