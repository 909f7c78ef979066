/*
 * Builds the dealer balloon's content in code, registered as a nib under the class name, and fills
 * it from the annotation's values. The nib has to be registered before a balloon is made, because
 * loading looks it up by that name and the factory hands the labels and stars to the balloon.
 * Filling is separate from building, so a recycled balloon can be given another dealer without new
 * views.
 */
#include "app/finder/map/MyCalloutView.h"

#include <string>

#include "app/finder/map/CalloutAnnotation.h"
#include "app/reviews/views/ZVRatingView.h"
#include "os/base/Log.h"
#include "os/gfx/Font.h"
#include "os/ui/Nib.h"

namespace {
constexpr double kBalloonContentWidth = 200, kBalloonContentHeight = 60;
}

void MyCalloutView::registerNib() {
    // Makes repeated calls harmless: a nib already registered under this name stays in place.
    if (os::Nib::hasNib(kClassName)) return;
    os::Nib::registerNib(kClassName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto content = os::make<os::View>(os::Rect(0, 0, kBalloonContentWidth, kBalloonContentHeight));
        // The content is left clear so that the balloon's own painted body shows through behind
        // the texts.
        content->setBackgroundColor(std::nullopt);
        content->setOpaque(false);
        auto name = os::make<os::Label>(os::Rect(0, 0, kBalloonContentWidth - 30, 20));
        name->setFont(os::Font::boldSystemFont(14));
        name->setTextColor(os::Color::white());
        name->setBackgroundColor(std::nullopt);
        name->setLineBreakMode(os::LineBreakMode::TruncateTail);
        auto rating = os::make<ZVRatingView>(os::Rect(0, 24, 110, 20));
        auto reviews = os::make<os::Label>(os::Rect(0, 44, kBalloonContentWidth - 30, 16));
        reviews->setFont(os::Font::systemFont(12));
        reviews->setTextColor(os::Color::withWhite(0.85));
        reviews->setBackgroundColor(std::nullopt);
        content->addSubview(name);
        content->addSubview(rating);
        content->addSubview(reviews);
        // Each instantiation builds fresh views, so balloons do not share labels. Another kind of
        // owner gets the content back but no outlets are connected.
        if (auto balloon = std::dynamic_pointer_cast<MyCalloutView>(owner)) {
            balloon->setCalloutDealerName(name);
            balloon->setCalloutDealerRating(rating);
            balloon->setCalloutNumReviews(reviews);
            balloon->setContentView(content);
        }
        return {content};
    });
}

os::Ref<os::AnnotationView> MyCalloutView::initWithAnnotation(const os::Ref<CalloutAnnotation>& annotation) {
    // Loading cannot move into the constructor: it needs a shared pointer to the view, which
    // exists once make has returned. Filling comes last because the labels are created by the
    // load.
    auto view = os::make<MyCalloutView>(annotation);
    view->loadContent();
    view->resetWithAnnotation(annotation);
    return view;
}

MyCalloutView::MyCalloutView(const os::Ref<CalloutAnnotation>& annotation) : CalloutView(annotation, kClassName) {}

void MyCalloutView::setAnnotation(os::Ref<os::Annotation> annotation) {
    if (annotation) CalloutView::setAnnotation(std::move(annotation));
}

void MyCalloutView::resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation) {
    if (!annotation || !annotation->content()) return;
    const auto& values = annotation->content()->values;
    // The outlets are null when no nib was loaded, hence the checks. Missing values are written as
    // empty text or zero rather than skipped, so a reused balloon does not keep the previous
    // dealer's.
    if (calloutDealerName_) {
        const os::Value* name = values.find("dealerName");
        calloutDealerName_->setText(name && name->text() ? *name->text() : "");
    }
    if (calloutNumReviews_) {
        const os::Value* count = values.find("dealerNumReviews");
        long long n = count ? count->integerValue() : 0;
        // 1 gives "1 review"; 0 and 5 give "0 reviews" and "5 reviews".
        calloutNumReviews_->setText(std::to_string(n) + " review" + (n == 1 ? "" : "s"));
    }
    if (calloutDealerRating_) {
        const os::Value* rating = values.find("dealerSalesRating");
        calloutDealerRating_->setUsesBigStars(true);
        calloutDealerRating_->setRating(rating ? static_cast<float>(rating->doubleValue()) : 0.0f);
    }
}

void MyCalloutView::handleTouch(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!recognizer || !accessory()) return;
    os::log(os::LogLevel::Debug, "touch " + recognizer->description());
    // Only the button counts, and the button reports its own taps, once a gesture (the second tap
    // of a double tap goes to the double-tap recogniser). A tap anywhere else in the balloon,
    // beside the button included, opens nothing.
    os::Point p = recognizer->locationInView(accessory());
    // The point was taken in the button's own coordinates, so it is compared with the button's
    // bounds, not its frame.
    if (accessory()->bounds().contains(p)) os::log(os::LogLevel::Debug, "touch button " + accessory()->description());
}
