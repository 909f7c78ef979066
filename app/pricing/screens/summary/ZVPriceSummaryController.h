#pragma once
// The three-price header of a style for one publication state: invoice, market price and MSRP for
// a new car; trade-in, private party and retail for a used one; the certified price alone.

#include "os/base/Object.h"

class ZVPriceView;
class ZVStyle;
namespace os {
class ActivityIndicatorView;
class View;
}  // namespace os

class ZVPriceSummaryController : public os::Object {
public:
    os::Ref<ZVPriceView> leftPrice() const { return leftPrice_.lock(); }
    os::Ref<ZVPriceView> centerPrice() const { return centerPrice_.lock(); }
    os::Ref<ZVPriceView> rightPrice() const { return rightPrice_.lock(); }
    os::Ref<os::View> container() const { return container_.lock(); }
    os::Ref<os::ActivityIndicatorView> centerActivityIndicator() const { return centerActivityIndicator_.lock(); }
    void setOutlets(const os::Ref<ZVPriceView>& left, const os::Ref<ZVPriceView>& center,
                    const os::Ref<ZVPriceView>& right, const os::Ref<os::View>& container,
                    const os::Ref<os::ActivityIndicatorView>& indicator);

    const os::Ref<ZVStyle>& style() const { return style_; }
    void setStyle(os::Ref<ZVStyle> style) { style_ = std::move(style); }

    void update();
    void show();
    void hide();
    void setHidden(bool hidden);
    void startActivityAnimation();
    void stopActivityAnimation();

    std::string className() const override { return "ZVPriceSummaryController"; }

private:
    os::Weak<ZVPriceView> leftPrice_, centerPrice_, rightPrice_;
    os::Weak<os::View> container_;
    os::Weak<os::ActivityIndicatorView> centerActivityIndicator_;
    os::Ref<ZVStyle> style_;
};
