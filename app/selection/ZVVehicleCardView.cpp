/*
 * Fills a vehicle card's labels and picture and fits the name label to its text. Setting the
 * vehicle writes state, name and price, then hands over to the fuel economy update, which can also
 * be called alone after a style change. Outlets may be missing, and each is checked before use.
 */
#include "app/selection/ZVVehicleCardView.h"

#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/gfx/TextLayout.h"

void ZVVehicleCardView::awakeFromNib() {
    os::View::awakeFromNib();
    // The width is taken before setVehicle resizes the label, so that names are measured against
    // the same limit; 9999 leaves the height practically free.
    constrainedSize_ = os::Size{nameLabel_ ? nameLabel_->frame().size.width : 0, 9999};
}

void ZVVehicleCardView::setVehicle(const os::Ref<ZVVehicle>& v) {
    vehicle_ = v;
    if (!v) return;
    if (publicationStateLabel_)
        publicationStateLabel_->setText(v->year().value_or("") + " " + v->publicationStateName().value_or(""));
    std::string name = v->name() + " " + v->submodel().value_or("");
    if (nameLabel_) {
        auto measure = [&] {
            return os::boundingRectWithSize(os::AttributedString(name), constrainedSize_, os::UsesLineFragmentOrigin,
                                            nameLabel_->font());
        };
        auto rect = measure();
        // A name measured 60 high is over the limit of 55, so the font drops to 13 and the text is
        // measured again for the frame below.
        if (rect.size.height > kLongNameHeight) {
            nameLabel_->setFont(nameLabel_->font().fontWithSize(kSmallNameFontSize));
            rect = measure();
        }
        auto frame = nameLabel_->frame();
        // Rounded up, 41.2 to 42 for example, so that the text is not cut off.
        frame.size = os::Size{std::ceil(rect.size.width), std::ceil(rect.size.height)};
        nameLabel_->setFrame(frame);
        nameLabel_->setText(name);
    }
    // The card shows the model's starting price: always the default style's.
    auto style = v->defaultStyle();
    std::optional<std::string> price;
    // State 0 takes the msrp and state 1 the usedGrp. Any other state, a missing style or an
    // amount of 0 leaves no price, and the from label is hidden.
    if (style && v->publicationState() == 0 && style->msrp() > 0) price = formatPrice(static_cast<double>(style->msrp()));
    if (style && v->publicationState() == 1 && style->usedGrp() > 0)
        price = formatPrice(static_cast<double>(style->usedGrp()));
    if (auto l = MSRPLabel()) l->setText(price.value_or(""));
    if (auto l = fromLabel()) l->setHidden(!price);
    updateMPGWithVehicle(v);
}

std::string ZVVehicleCardView::formatMPG(long mpg) { return mpg == 0 ? "N/A" : std::to_string(mpg); }

void ZVVehicleCardView::updateMPGWithVehicle(const os::Ref<ZVVehicle>& v) {
    if (!mpgLabel_) return;
    auto style = v ? v->currentStyle() : nullptr;
    long city = style ? static_cast<long>(style->cityMPG()) : 0;
    long highway = style ? static_cast<long>(style->highwayMPG()) : 0;
    // Only two missing figures give the message; 22 and 0 still read 22city / N/Ahwy mpg.
    if (city == 0 && highway == 0) {
        mpgLabel_->setAttributedText(std::nullopt);
        mpgLabel_->setText("MPG Not Available");
        return;
    }
    os::TextAttributes bold, plain;
    bold.font = os::Font::fontWithName("Helvetica-Bold", 11);
    plain.font = os::Font::fontWithName("Helvetica", 11);
    os::AttributedString text;
    text.append(formatMPG(city), bold);
    text.append("city / ", plain);
    text.append(formatMPG(highway), bold);
    text.append("hwy", plain);
    text.append(" mpg", bold);
    mpgLabel_->setAttributedText(text);
}

void ZVVehicleCardView::setImage(const os::Ref<os::Image>& image) {
    if (activityIndicator_) activityIndicator_->stopAnimating();
    if (imageView_) imageView_->setImage(image);
}

void ZVVehicleCardView::prepareForReuse() {
    if (activityIndicator_) activityIndicator_->startAnimating();
    vehicle_.reset();
    setImage(nullptr);
}
