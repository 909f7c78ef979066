/*
 * Lays out a submodel row in code and fills it in two independent steps: the name and price from
 * the submodel, and the photo whenever an image is supplied. Until an image is set, a running
 * spinner stands in the photo's place.
 */
#include "app/selection/ZVSubmodelView.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCJSONUtility.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "os/gfx/Font.h"
#include "os/ui/ViewAnimation.h"

os::Ref<ZVSubmodelView> ZVSubmodelView::fromNib(double width) {
    auto cell = os::make<ZVSubmodelView>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, kHeight}));
    cell->setReuseIdentifier(kReuseIdentifier);
    auto content = cell->contentView();
    cell->imageView_ = os::make<os::ImageView>(os::Rect(os::Point{10, 8}, os::Size{110, 74}));
    cell->imageView_->setContentMode(os::ContentMode::ScaleAspectFit);
    content->addSubview(cell->imageView_);
    cell->activityIndicator_ = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // Visibility is left to setImage, which hides or shows the spinner without stopping it.
    cell->activityIndicator_->setHidesWhenStopped(false);
    // The centre of the photo frame: 10 + 110 / 2 = 65 and 8 + 74 / 2 = 45.
    cell->activityIndicator_->setCenter(os::Point{65, 45});
    cell->activityIndicator_->startAnimating();
    content->addSubview(cell->activityIndicator_);
    // The photo ends at 120, so the text starts 10 points to its right.
    double x = 130;
    cell->submodelNameLabel_ = os::make<os::Label>(os::Rect(os::Point{x, 18}, os::Size{width - x - 10, 24}));
    cell->submodelNameLabel_->setFont(os::Font::boldSystemFont(16));
    cell->submodelNameLabel_->setTextColor(os::Color::fromHex(0x333333));
    cell->submodelNameLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->submodelNameLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(cell->submodelNameLabel_);
    cell->msrpLabel_ = os::make<os::Label>(os::Rect(os::Point{x, 46}, os::Size{width - x - 10, 20}));
    cell->msrpLabel_->setFont(os::Font::systemFont(13));
    cell->msrpLabel_->setTextColor(os::Color::fromHex(0x0072BC));
    cell->msrpLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(cell->msrpLabel_);
    cell->separator_ = os::make<os::View>(os::Rect(os::Point{10, kHeight - 1}, os::Size{width - 20, 1}));
    cell->separator_->setBackgroundColor(os::Color::fromHex(0xDDDDDD));
    cell->separator_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

// Relies on fromNib having created the separator first. Adding it here places it above the other
// content.
void ZVSubmodelView::awakeFromNib() { contentView()->addSubview(separator_); }

// The name falls back from the submodel's own name to its identifier, then to the model's name,
// and stays empty if none exists. The same text becomes the accessibility label.
void ZVSubmodelView::setSubmodel(const ZVSubmodel& submodel) {
    std::string name;
    if (submodel.name() && !submodel.name()->empty()) name = *submodel.name();
    else if (!submodel.identifier().empty()) name = submodel.identifier();
    else if (auto year = submodel.modelYear())
        if (auto model = year->model()) name = model->name().value_or("");
    submodelNameLabel_->setText(name);
    accessibility_ = name;
    auto from = submodel.startingFrom();
    // A price that cannot be converted to an integer counts as 0, and so reads as unavailable,
    // just like a zero or negative one.
    if (ZCJSONUtility::integerFromDouble(from).value_or(0) > 0)
        msrpLabel_->setText("Starting from " + formatPrice(from).value_or(""));
    else
        msrpLabel_->setText("Price unavailable");
}

// A null image clears the photo and brings the spinner back. The fade is visible only if the photo
// view's alpha was lowered beforehand, as nothing here lowers it.
void ZVSubmodelView::setImage(const os::Ref<os::Image>& image) {
    activityIndicator_->setHidden(image != nullptr);
    imageView_->setImage(image);
    // The animation holds the image view itself, not the cell.
    auto view = imageView_;
    os::ViewAnimation::animateWithDuration(0.2, [view] { view->setAlpha(1); });
}
