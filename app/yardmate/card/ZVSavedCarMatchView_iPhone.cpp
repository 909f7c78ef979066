/*
 * Builds, lays out and fills one saved-car card. prototype makes the cell with its subviews; the
 * setters then write the line buttons and the price line, and prepareForReuse empties the card
 * before its next listing. The caption and value of each line button are kept in lines_, because
 * every layout pass makes the titles again at a size that fits. Taps pass through a weak reference
 * to the card and on to a weakly held delegate, so a card without a delegate ignores them.
 */
#include "app/yardmate/card/ZVSavedCarMatchView_iPhone.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"

namespace {
constexpr double kCardLineHeight = 40;
constexpr double kCardHeaderHeight = 8;

os::Ref<os::Button> cardLineButton() {
    auto b = os::make<os::Button>(os::Rect(0, 0, 100, kCardLineHeight));
    b->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    b->setBackgroundColor(os::Color::white());
    return b;
}

os::TextAttributes cardAttributes(const os::Font& font, std::optional<os::Color> color = std::nullopt) {
    os::TextAttributes a;
    a.font = font;
    a.color = color;
    return a;
}

// An amount that formatPrice gives no text for reads as "$0". Callers that want "Not Listed" for a
// missing price therefore test the price before they call this.
std::string cardCurrency(std::optional<double> amount) { return formatPrice(amount).value_or("$0"); }
}  // namespace

// The subviews are built after make has returned, because buildSubviews needs a reference to the
// finished cell for its button handlers. layoutSubviews and the setters rely on the subviews being
// there.
os::Ref<ZVSavedCarMatchView_iPhone> ZVSavedCarMatchView_iPhone::prototype() {
    auto cell = os::make<ZVSavedCarMatchView_iPhone>();
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->buildSubviews();
    return cell;
}

void ZVSavedCarMatchView_iPhone::buildSubviews() {
    setBackgroundColor(os::Color::white());
    layer()->setCornerRadius(4);
    setClipsToBounds(true);
    auto content = contentView();
    // The 100-point widths here and below are provisional: layoutSubviews sets the real frames
    // from the cell's width. The two marks on the picture, dealAnchorLogo and noHaggleImage, are
    // not laid out there and keep the frames given here.
    cardHeader = os::make<os::ImageView>(os::Rect(0, 0, 100, kCardHeaderHeight));
    cardHeader->setContentMode(os::ContentMode::ScaleToFill);
    imageContainterView = os::make<os::View>(os::Rect(0, 0, 100, 62));
    imageContainterView->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    imageContainterView->setClipsToBounds(true);
    imageView = os::make<os::ImageView>(os::Rect(0, 0, 100, 62));
    imageView->setContentMode(os::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    imageContainterView->addSubview(imageView);
    activityIndicatorView = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // With this set, stopAnimating in prepareForReuse also takes the spinner off the picture.
    activityIndicatorView->setHidesWhenStopped(true);
    imageContainterView->addSubview(activityIndicatorView);
    // The guaranteed-price mark: the programme's name on a green badge.
    dealAnchorLogo = os::make<os::ImageView>(os::Rect(8, 8, 96, 24));
    dealAnchorLogo->setBackgroundColor(ZCNamedColorGreen().value_or(os::Color::fromRGB255(85, 160, 0)));
    dealAnchorLogo->layer()->setCornerRadius(4);
    auto dealAnchorName = os::make<os::Label>(os::Rect(0, 0, 96, 24));
    dealAnchorName->setText("DEAL ANCHOR\u00AE");
    dealAnchorName->setFont(os::Font::boldSystemFont(11));
    dealAnchorName->setTextColor(os::Color::white());
    dealAnchorName->setTextAlignment(os::TextAlignment::Center);
    dealAnchorName->setAdjustsFontSizeToFitWidth(true);
    dealAnchorName->setMinimumScaleFactor(0.8);
    // The name is a child of the badge, so hiding or showing dealAnchorLogo covers both.
    dealAnchorLogo->addSubview(dealAnchorName);
    dealAnchorLogo->setHidden(true);
    imageContainterView->addSubview(dealAnchorLogo);
    // Starts 4 points under the badge, which ends at 8 + 24 = 32, so both marks can show at once.
    noHaggleImage = os::make<os::ImageView>(os::Rect(8, 36, 36, 36));
    noHaggleImage->setImage(os::ImageRegistry::imageNamed("NoHaggleTag"));
    noHaggleImage->setHidden(true);
    imageContainterView->addSubview(noHaggleImage);
    saveButton = os::make<os::Button>(os::Rect(0, 0, 44, 44));
    saveButton->setImageForState(os::ImageRegistry::imageNamed("SaveListing"), os::ControlStateNormal);
    saveButton->setImageForState(os::ImageRegistry::imageNamed("SaveListingSelected"), os::ControlStateSelected);
    saveButton->setAccessibilityLabel("Remove from Yard Mate");

    yearMakeModelLabel = os::make<os::Label>();
    yearMakeModelLabel->setFont(os::Font::boldSystemFont(15));
    yearMakeModelLabel->setTextColor(os::Color::fromHex(0x333333));
    yearMakeModelLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    styleNameLabel = os::make<os::Label>();
    styleNameLabel->setFont(os::Font::systemFont(12));
    styleNameLabel->setTextColor(os::Color::fromHex(0x666666));
    styleNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    msrpLabel = os::make<os::Label>();
    msrpLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    vinDetailsButton = os::make<os::Button>(os::Rect(0, 0, 80, 26));
    vinDetailsButton->setTitleForState(std::string("Details"), os::ControlStateNormal);
    vinDetailsButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    vinDetailsButton->setBackgroundColor(os::Color::withRGBA(0, 170 / 255.0, 253 / 255.0, 0.9));
    vinDetailsButton->layer()->setCornerRadius(4);
    vinDetailsButton->titleLabel()->setFont(os::Font::boldSystemFont(13));
    calculateButton = cardLineButton();
    incentivesButton = cardLineButton();
    otherCarsOnLotButton = cardLineButton();
    otherCarsNearbyButton = cardLineButton();
    calculateButton->setAccessibilityLabel("Payment Calculator");
    incentivesButton->setAccessibilityLabel("Incentives & Rebates");
    otherCarsOnLotButton->setAccessibilityLabel("Also on this Lot");
    otherCarsNearbyButton->setAccessibilityLabel("Same Model Nearby");
    // The order is the stacking order: saveButton and vinDetailsButton come after the picture's
    // container, so they lie over it and receive their own taps instead of the photo's tap
    // recognizer.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{
             cardHeader, imageContainterView, saveButton, yearMakeModelLabel, styleNameLabel, msrpLabel, vinDetailsButton,
             calculateButton, incentivesButton, otherCarsOnLotButton, otherCarsNearbyButton})
        content->addSubview(v);

    os::Weak<ZVSavedCarMatchView_iPhone> weak = self<ZVSavedCarMatchView_iPhone>();
    // Ties a button to a member function. The card owns the button and the button keeps the
    // handler, so a strong reference in the handler would form a cycle and the card would never be
    // freed.
    auto wire = [this, weak](const os::Ref<os::Button>& button, void (ZVSavedCarMatchView_iPhone::*action)()) {
        button->addTarget(
            this,
            [weak, action](const os::Ref<os::Control>&, const os::Event*) {
                if (auto s = weak.lock()) ((*s).*action)();
            },
            os::ControlEventTouchUpInside);
    };
    wire(vinDetailsButton, &ZVSavedCarMatchView_iPhone::vinDetailsButtonPressed);
    wire(calculateButton, &ZVSavedCarMatchView_iPhone::calculatePressed);
    wire(incentivesButton, &ZVSavedCarMatchView_iPhone::incentivesRebatesPressed);
    wire(otherCarsOnLotButton, &ZVSavedCarMatchView_iPhone::carsOnLotPressed);
    wire(otherCarsNearbyButton, &ZVSavedCarMatchView_iPhone::carsNearbyPressed);
    wire(saveButton, &ZVSavedCarMatchView_iPhone::saveButtonPressed);
}

// Stacks the parts downwards, with y as the top of the next one. For a width of 320 the picture is
// 320 / 1.6 = 200 high and spans 8 to 208, the title starts at 214, the style line at 234, the
// price line at 252 and the four buttons at 282, 322, 362 and 402, ending at 441.
void ZVSavedCarMatchView_iPhone::layoutSubviews() {
    os::CollectionViewCell::layoutSubviews();
    const double W = bounds().size.width;
    double y = 0;
    cardHeader->setFrame(os::Rect(0, y, W, kCardHeaderHeight));
    y += kCardHeaderHeight;
    // The picture keeps width = 1.6 x height.
    const double imageHeight = W / kImageRatio;
    imageContainterView->setFrame(os::Rect(0, y, W, imageHeight));
    imageView->setFrame(os::Rect(0, 0, W, imageHeight));
    activityIndicatorView->setCenter(os::Point{W / 2, imageHeight / 2});
    saveButton->setFrame(os::Rect(W - 48, y + 4, 44, 44));
    // The button's right edge stays 8 points from the card's side and its bottom 6 points above
    // the picture's: with a width of 320 it spans 236 to 312 across and 176 to 202 down.
    vinDetailsButton->setFrame(os::Rect(W - 84, y + imageHeight - 32, 76, 26));
    y += imageHeight + 6;
    yearMakeModelLabel->setFrame(os::Rect(10, y, W - 20, 20));
    y += 20;
    styleNameLabel->setFrame(os::Rect(10, y, W - 20, 16));
    y += 18;
    msrpLabel->setFrame(os::Rect(0, y, W - 6, 26));
    y += 30;
    for (const auto& b : {calculateButton, incentivesButton, otherCarsOnLotButton, otherCarsNearbyButton}) {
        b->setFrame(os::Rect(0, y, W, kCardLineHeight - 1));
        // The title has to be fitted after the frame is set, since fitLine reads the button's new
        // width.
        fitLine(b);
        y += kCardLineHeight;
    }
}

void ZVSavedCarMatchView_iPhone::setupViews() {
    // A card is used for many listings, so the flag keeps repeated calls from adding a second
    // recognizer, which would open the detail screen twice for one tap. Without a container the
    // flag stays unset, and a later call can still install the tap.
    if (tapInstalled_ || !imageContainterView) return;
    tapInstalled_ = true;
    imageContainterView->setAccessibilityLabel("Car Photo");
    os::Weak<ZVSavedCarMatchView_iPhone> weak = self<ZVSavedCarMatchView_iPhone>();
    imageContainterView->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>&) {
        if (auto s = weak.lock()) s->handleImageViewTouch();
    }));
}

void ZVSavedCarMatchView_iPhone::prepareForReuse() {
    os::CollectionViewCell::prepareForReuse();
    yearMakeModelLabel->setText("");
    styleNameLabel->setText("");
    msrpLabel->setAttributedText(std::nullopt);
    msrpLabel->setText("");
    imageView->setImage(nullptr);
    vinDetailsButton->setHidden(false);
    noHaggleImage->setHidden(true);
    for (const auto& b : {calculateButton, incentivesButton, otherCarsOnLotButton, otherCarsNearbyButton})
        b->setAttributedTitleForState(std::nullopt, os::ControlStateNormal);
    // Clearing the titles alone would not be enough: a layout pass before the next listing is set
    // would find the old pairs in lines_ and write the previous car's titles back.
    lines_.clear();
    activityIndicatorView->stopAnimating();
}

os::AttributedString ZVSavedCarMatchView_iPhone::lineTitle(const std::string& caption,
                                                           const std::optional<std::string>& value, double pointSize) {
    os::AttributedString text(caption, cardAttributes(os::Font::fontWithName("HelveticaNeue", pointSize),
                                                      os::Color::fromHex(0x333333)));
    if (value) text.append(*value, cardAttributes(os::Font::fontWithName("HelveticaNeue-Bold", pointSize), accentBlue()));
    return text;
}

void ZVSavedCarMatchView_iPhone::setLine(const os::Ref<os::Button>& button, const std::string& caption,
                                         const std::optional<std::string>& value) {
    // Stored before fitLine runs, because fitLine looks the texts up by the button's address and
    // does nothing for a button without an entry.
    lines_[button.get()] = {caption, value};
    // Gives the button a title at the default size of 14 even when fitLine returns early because
    // the button has no usable width yet; the next layout pass then fits it.
    button->setAttributedTitleForState(lineTitle(caption, value), os::ControlStateNormal);
    fitLine(button);
}

// Tries 14, 13.5, 13 and so on down to 11.5, the last half step above 14 * 0.8 = 11.2, and stops
// at the first size whose text fits. If 11.5 is still too wide, the loop ends with 11, which is
// used without measuring. Each call starts again from 14, so a title grows back when its button
// gets wider.
void ZVSavedCarMatchView_iPhone::fitLine(const os::Ref<os::Button>& button) {
    auto it = lines_.find(button.get());
    const double room = button->bounds().size.width - 4;
    if (it == lines_.end() || room <= 0) return;
    // One label, made on first use, measures for every card; it is never added to a view.
    static const os::Ref<os::Label> measure = os::make<os::Label>();
    double size = 14;
    for (; size > 14 * 0.8; size -= 0.5) {
        measure->setAttributedText(lineTitle(it->second.first, it->second.second, size));
        // The width of 10000 leaves the text on a single line, so the result is its full natural
        // width. With a button of 320 the room is 316.
        if (measure->sizeThatFits(os::Size{10000, kCardLineHeight}).width <= room) break;
    }
    button->setAttributedTitleForState(lineTitle(it->second.first, it->second.second, size), os::ControlStateNormal);
}

namespace {

// A line with nothing behind it is off and faded.
void enableCardLine(os::Button& button, bool enabled) {
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1.0 : 0.2);
}

}  // namespace

// A count of 0 is still written as "0", but the line is faded to 0.2 and no longer takes taps. A
// later positive count turns it on again.
void ZVSavedCarMatchView_iPhone::setIncentiveCount(long count) {
    incentiveCount_ = count;
    setLine(incentivesButton, kIncentivesCaption, std::to_string(count));
    enableCardLine(*incentivesButton, count > 0);
}

void ZVSavedCarMatchView_iPhone::setCalculatedMonthlyPayment(double amount) {
    setLine(calculateButton, kPaymentCaption, cardCurrency(amount) + "/month");
}

// The dealer's name is not shown; only the count reaches the line.
void ZVSavedCarMatchView_iPhone::setOnLotCountWithDealerName(long count, const std::optional<std::string>&) {
    setLine(otherCarsOnLotButton, kOnLotCaption, std::to_string(count));
    enableCardLine(*otherCarsOnLotButton, count > 0);
}

void ZVSavedCarMatchView_iPhone::setNearbyCountWithRange(long count, long) {
    // This caption carries no number: the count only decides whether the line can be tapped, and
    // the range is not used.
    setLine(otherCarsNearbyButton, kNearbyCaption, std::nullopt);
    enableCardLine(*otherCarsNearbyButton, count > 0);
}

// Each of the three price setters sets the badge, the header bar and the whole price line, so the
// one called last decides what the card shows. This one also hides the Details button, which
// prepareForReuse brings back.
void ZVSavedCarMatchView_iPhone::setPriceForSoldInventory(const os::Ref<ZVVehicleInventory>&) {
    dealAnchorLogo->setHidden(true);
    cardHeader->setImage(os::ImageRegistry::imageNamed("YardMateTopBarGray"));
    imageView->setUserInteractionEnabled(false);
    vinDetailsButton->setHidden(true);
    auto a = cardAttributes(os::Font::fontWithName("HelveticaNeue-Bold", 18), ZCNamedColorRed());
    os::ParagraphStyle centred;
    centred.alignment = os::TextAlignment::Center;
    a.paragraphStyle = centred;
    msrpLabel->setAttributedText(os::AttributedString("Sold", a));
}

void ZVSavedCarMatchView_iPhone::setMSRPForInventory(const ZVVehicleInventory& listing) {
    dealAnchorLogo->setHidden(true);
    cardHeader->setImage(os::ImageRegistry::imageNamed("YardMateTopBarGray"));
    os::ParagraphStyle left;
    left.alignment = os::TextAlignment::Left;
    auto captionAttributes = cardAttributes(os::Font::fontWithName("Helvetica Neue", 14), os::Color::black());
    captionAttributes.paragraphStyle = left;
    os::AttributedString text(listing.isNew() ? "   MSRP:  " : "   Vehicle Price:  ", captionAttributes);
    auto price = listing.actualPrice();
    auto valueAttributes = cardAttributes(os::Font::fontWithName("HelveticaNeue-Bold", 16), ZCNamedColorGray33());
    valueAttributes.paragraphStyle = left;
    // The tabs push the value towards a column of its own, apart from the caption. A missing price
    // is tested here, so it reads "Not Listed" and not "$0".
    text.append(price ? "\t\t\t\t" + cardCurrency(price) : std::string("\t\t\t\tNot Listed"), valueAttributes);
    msrpLabel->setAttributedText(text);
}

// Shows one of two lines. With show set and a guaranteed price present, it is that price alone, in
// green. Otherwise it is the listing's own price, followed by the words that lead to a better one;
// the price is black and struck through if the dealer offers allow that for the make, and plain
// grey if not.
void ZVSavedCarMatchView_iPhone::setDealAnchorPriceForInventoryShowDealAnchorPrice(const ZVVehicleInventory& listing,
                                                                                   bool show) {
    // The programme's mark only on a listing it prices (a SecondGo listing offers a quote instead).
    dealAnchorLogo->setHidden(listing.isSecondGoInventory);
    cardHeader->setImage(os::ImageRegistry::imageNamed("YardMateTopBarGreen"));
    os::ParagraphStyle left;
    left.alignment = os::TextAlignment::Left;
    auto bold = os::Font::fontWithName("HelveticaNeue-Bold", 16);
    if (show && listing.guaranteed()) {
        auto a = cardAttributes(bold, ZCNamedColorGreen());
        a.paragraphStyle = left;
        msrpLabel->setAttributedText(os::AttributedString("\t\t\t\t\t\t" + cardCurrency(listing.guaranteed()), a));
        return;
    }
    auto price = listing.actualPrice();
    os::TextAttributes a;
    if (zvDealerOffers()->isOKToCrossOutPriceForMake(listing.make)) {
        a = cardAttributes(bold, os::Color::black());
        a.strikethrough = true;
    } else {
        a = cardAttributes(bold, os::Color::withWhite(153 / 255.0));
    }
    // Set after the branches, as each of them replaces the attributes as a whole, and before the
    // copy below, so that the leading blanks get the same alignment.
    a.paragraphStyle = left;
    // The line goes through the amount only. The locked amount is followed by how to get the price that
    // replaces it, in the words of the listing's contact button, so it starts near the card's edge rather than
    // at the value column, where both would not fit.
    os::TextAttributes lead = a;
    lead.strikethrough = false;
    os::AttributedString text("   ", lead);
    text.append(price ? cardCurrency(price) : std::string("Not Listed"), a);
    auto how = cardAttributes(os::Font::fontWithName("Helvetica Neue", 14), os::Color::fromRGB255(11, 92, 174));
    how.paragraphStyle = left;
    text.append(listing.isSecondGoInventory ? "  Get a Price Quote" : "  Get the Price Now", how);
    msrpLabel->setAttributedText(text);
}

// The string is passed on unchanged, and the delegate picks the screen by it, so an identifier
// changed here has to change there as well.
void ZVSavedCarMatchView_iPhone::navigate(const char* identifier) {
    if (auto d = yardMateDelegate()) d->performNavigationTo(identifier);
}

void ZVSavedCarMatchView_iPhone::handleImageViewTouch() { navigate("VinDetailSegue"); }
void ZVSavedCarMatchView_iPhone::vinDetailsButtonPressed() { navigate("VinDetailSegue"); }
void ZVSavedCarMatchView_iPhone::calculatePressed() { navigate("LotCalculatorSegue"); }
void ZVSavedCarMatchView_iPhone::incentivesRebatesPressed() { navigate("IncentivesRebatesSegue"); }
void ZVSavedCarMatchView_iPhone::carsOnLotPressed() { navigate("DealerInventorySegue"); }
void ZVSavedCarMatchView_iPhone::carsNearbyPressed() { navigate("NearbyInventorySegue"); }
// The card only asks: it changes neither its own look nor the saved list, and leaves both to the
// delegate.
void ZVSavedCarMatchView_iPhone::saveButtonPressed() {
    if (auto d = yardMateDelegate()) d->removeFromSavedInventory();
}
