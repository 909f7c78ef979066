#include "app/finder/map/MyCalloutView.h"

#include <string>

#include "app/finder/map/CalloutAnnotation.h"
#include "app/reviews/views/ZVRatingView.h"
#include "os/gfx/Font.h"
#include "os/ui/Layer.h"
#include "os/ui/MapViewDelegate.h"

namespace {
constexpr double kContentWidth = 200, kContentHeight = 60;
}

os::Ref<os::AnnotationView> MyCalloutView::make(const os::Ref<CalloutAnnotation>& annotation) {
    auto view = os::make<MyCalloutView>(annotation);
    view->resetWithAnnotation(annotation);
    return view;
}

MyCalloutView::MyCalloutView(const os::Ref<CalloutAnnotation>& annotation) : os::AnnotationView(annotation, kClassName) {
    setEnabled(false);
    setBackgroundColor(os::Color::withRGBA(0, 0, 0, 0.6));
    setFrame(os::Rect(0, 0, kContentWidth + 22, kContentHeight + 36));
    // The balloon stands on top of the pin.
    setCenterOffset(os::Point{0, -13 - (frame().size.height / 2 + 39.0 / 2)});
}

void MyCalloutView::build() {
    if (built_) return;
    built_ = true;
    layer()->setCornerRadius(7);
    contentView_ = os::make<os::View>(os::Rect(11, 11, kContentWidth, kContentHeight));
    calloutDealerName_ = os::make<os::Label>(os::Rect(0, 0, kContentWidth - 30, 20));
    calloutDealerName_->setFont(os::Font::boldSystemFont(14));
    calloutDealerName_->setTextColor(os::Color::white());
    calloutDealerName_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    calloutDealerRating_ = os::make<ZVRatingView>(os::Rect(0, 24, 110, 20));
    calloutNumReviews_ = os::make<os::Label>(os::Rect(0, 44, kContentWidth - 30, 16));
    calloutNumReviews_->setFont(os::Font::systemFont(12));
    calloutNumReviews_->setTextColor(os::Color::withWhite(0.85));
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{calloutDealerName_, calloutDealerRating_, calloutNumReviews_})
        contentView_->addSubview(v);
    addSubview(contentView_);
    accessory_ = os::Button::buttonWithType(os::ButtonType::DetailDisclosure);
    accessory_->setExclusiveTouch(true);
    accessory_->setAccessibilityLabel("Directions to Dealer");
    os::Size size = accessory_->frame().size;
    accessory_->setFrame(os::Rect(bounds().size.width - size.width - 15, (bounds().size.height + 3 - size.height) / 2,
                                  size.width, size.height));
    os::Weak<MyCalloutView> weak = std::static_pointer_cast<MyCalloutView>(shared_from_this());
    // A tap counts only inside the button, and once per gesture.
    accessory_->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto self = weak.lock()) self->calloutAccessoryTapped();
        },
        os::ControlEventTouchUpInside);
    addSubview(accessory_);
}

void MyCalloutView::resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation) {
    build();
    if (!annotation || !annotation->content()) return;
    const auto& values = annotation->content()->values;
    const os::Value* name = values.find("dealerName");
    calloutDealerName_->setText(name && name->text() ? *name->text() : "");
    const os::Value* count = values.find("dealerNumReviews");
    long long n = count ? count->integerValue() : 0;
    calloutNumReviews_->setText(std::to_string(n) + " review" + (n == 1 ? "" : "s"));
    const os::Value* rating = values.find("dealerSalesRating");
    calloutDealerRating_->setUsesBigStars(true);
    calloutDealerRating_->setRating(rating ? static_cast<float>(rating->doubleValue()) : 0.0f);
}

void MyCalloutView::calloutAccessoryTapped() {
    auto map = mapView();
    auto pin = parentAnnotationView();
    if (!map || !pin || !accessory_) return;
    if (auto d = map->delegate()) d->mapViewAnnotationViewCalloutAccessoryControlTapped(*map, *pin, *accessory_);
}
