/*
 * Turns a listing into the texts, colours and photo of a result cell. The labels are filled at
 * once, partly from priceLine, offerLine and dealerLine; the photo then travels from the download
 * to the main queue, to a global queue for cropping, and back to the main queue. Table cells are
 * reused, so the path stored by setUrl ties a cell to its photo: each later step that touches the
 * cell compares the two and stops on a mismatch.
 */
#include "app/listings/ZVInventoryTableViewCellUtility.h"

#include <cctype>

#include "app/core/NumberFormatterPrice.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Button.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

const os::Size kPhotoSize{600, 214};

os::Font bold(double size) { return os::Font::fontWithName("HelveticaNeue-Bold", size); }
os::TextAttributes colored(int r, int g, int b) { return {.color = os::Color::fromRGB255(r, g, b)}; }

std::string capitalizedWords(const std::string& text) {
    if (text == "CPO" || text == "cpo") return "CPO";  // an abbreviation keeps its capitals
    return ZVVehicleInventory::capitalisedWords(text);
}

bool startsWithHttp(const std::string& path) { return path.rfind("http", 0) == 0; }

// Both halves are needed: an unlocked listing without a guaranteed amount has no number to show
// and is treated as locked. The price and offer lines share this test so that they agree.
bool showsUnlockedPrice(const ZVVehicleInventory& l) { return l.isDealAnchorUnlocked() && l.guaranteed().has_value(); }

}  // namespace

const os::Ref<os::Object>& ZVInventoryTableViewCellUtility::downloadKey() {
    // The object holds no data; its identity is the key, so one instance is made on first use and
    // returned from then on.
    static const os::Ref<os::Object> key = os::make<os::Object>();
    return key;
}

// A locked listing with both flags reads "Deal Anchor", a grey bar, the badge and "Exclusive
// Offer". Once unlocked it keeps only "Deal Anchor", and with neither flag the line is empty.
os::AttributedString ZVInventoryTableViewCellUtility::offerLine(const ZVVehicleInventory& l) {
    os::AttributedString offer;
    if (l.isPriceGuaranteed()) {
        offer.append("Deal ", colored(175, 26, 42));
        offer.append("Anchor\u2120", colored(11, 92, 174));
    }
    if (showsUnlockedPrice(l)) return offer;
    if (l.isPriceGuaranteed() && l.isSecondGoInventory) offer.append(" | ", colored(204, 204, 204));
    if (l.isSecondGoInventory) {
        // If the badge image is missing, the words still appear without it.
        if (auto badge = os::ImageRegistry::imageNamed("ExclusiveOffer"))
            offer.append(os::AttributedString::withAttachment(badge));
        offer.append(" Exclusive Offer", colored(88, 162, 0));
    }
    return offer;
}

// The first match wins: unlocked guaranteed price, MSRP of a new listing, actual price, "Not
// Listed". A new, locked listing with an MSRP of 25000 reads "MSRP", that amount struck out or
// grey, then "Get the Price Now".
os::AttributedString ZVInventoryTableViewCellUtility::priceLine(const ZVVehicleInventory& l, const os::Font& labelFont) {
    os::AttributedString line;
    if (showsUnlockedPrice(l)) {
        line.append(formatPrice(l.guaranteed()).value_or(""), {.font = bold(22), .color = os::Color::fromRGB255(88, 162, 0)});
        return line;
    }
    os::TextAttributes amount{.font = bold(22)};
    if (l.isPriceGuaranteed()) {
        // The make decides how a superseded amount looks: struck through where the dealer offers
        // allow it, pale grey otherwise.
        if (zvDealerOffers()->isOKToCrossOutPriceForMake(l.make)) amount.strikethrough = true;
        else amount.color = os::Color::fromRGB255(204, 204, 204);
    }
    // A used listing skips its MSRP even when it has one, and a new listing without an MSRP falls
    // back to its actual price.
    if (l.isNew() && l.msrp()) {
        line.append("MSRP ", {.font = labelFont});
        line.append(formatPrice(l.msrp()).value_or(""), amount);
    } else if (auto price = l.actualPrice()) {
        line.append(formatPrice(price).value_or(""), amount);
    } else {
        // Uses its own attributes instead of amount, so these words are never struck through or
        // greyed, even on a guaranteed listing.
        line.append("Not Listed", {.font = bold(22)});
    }
    // A locked guaranteed price: the crossed-out amount is followed by how to get the price that replaces it,
    // in the words of the listing's contact button.
    if (l.isPriceGuaranteed())
        line.append(l.isSecondGoInventory ? "  Get a Price Quote" : "  Get the Price Now",
                    {.font = labelFont, .color = os::Color::fromRGB255(11, 92, 174)});
    return line;
}

os::AttributedString ZVInventoryTableViewCellUtility::dealerLine(const ZVVehicleInventory& l) {
    os::AttributedString line;
    auto dealer = l.dealer();
    if (!dealer) return line;
    line.append(dealer->name().value_or("") + " ");
    auto distance = dealer->formattedDistance();
    // Only the distance is bold; an empty one leaves out "mi away" as well, so the line ends after
    // the name.
    if (!distance.empty()) line.append(distance + " mi away", {.font = bold(11)});
    return line;
}

void ZVInventoryTableViewCellUtility::configureInventoryCellWithInventoryWithDelegate(
    const os::Ref<ZVVehicleInventoryTableViewCell>& cell, const os::Ref<ZVVehicleInventory>& inventory,
    const std::shared_ptr<ZVInventoryTVCDelegate>& delegate) {
    // A missing cell or listing leaves everything as it was. Past this point each view the cell
    // has is set on every call, if only to a blank or a placeholder, so a reused cell keeps
    // nothing of its previous listing.
    if (!cell || !inventory) return;
    const ZVVehicleInventory& l = *inventory;
    if (auto v = cell->saveButton()) v->setSelected(l.saved);
    if (auto v = cell->publicationStateLabel()) v->setText(capitalizedWords(l.inventoryType().value_or("")));
    if (auto v = cell->yearMakeLabel()) v->setText(l.year.value_or("") + " " + l.make.value_or(""));
    if (auto v = cell->modelTrimLabel()) {
        std::string text = l.model.value_or("");
        if (l.displayTrim && !l.displayTrim->empty()) text += " " + *l.displayTrim;
        v->setText(text);
    }
    if (auto v = cell->leftDetailLabel()) {
        const auto& mileage = l.mileageNumber();
        // A used listing with mileage "12,000" reads "Mileage 12,000   Ext"; a new one reads "Ext"
        // even if it has a mileage.
        if (!l.isNew() && mileage && !mileage->empty()) v->setText("Mileage " + *mileage + "   Ext");
        else v->setText("Ext");
    }
    // The label's own font goes in for the small words around the amount, while the amount is set
    // in bold 22.
    if (auto v = cell->priceLabel()) v->setAttributedText(priceLine(l, v->font()));
    if (auto v = cell->specialOfferLabel()) v->setAttributedText(offerLine(l));
    if (auto v = cell->colorChip()) v->setBackgroundColor(l.exteriorColor().value_or(os::Color::clear()));
    if (auto v = cell->rightDetailLabel()) v->setAttributedText(dealerLine(l));
    cell->setDelegate(delegate);
    cell->setNeedsLayout();

    std::string path = l.enlargedUrl.value_or("");
    auto images = ZCImageRepository::sharedInstance();
    if (auto v = cell->vehicleImage())
        v->setImage(path.empty() ? images->unavailableImageForSize(kPhotoSize, false) : images->placeholderForSize(kPhotoSize));
    // Must come before the download starts, since the callback compares this value with its path.
    // An empty path is stored too, so that a photo still on its way for the previous listing no
    // longer matches.
    cell->setUrl(path);
    if (path.empty()) return;
    // The border crop below counts in the photo's own pixels, so the flag that asks for it also
    // fills the download's skip-rescaling argument.
    bool full = startsWithHttp(path);
    // Held weakly so that a slow download does not keep a discarded cell alive.
    os::Weak<ZVVehicleInventoryTableViewCell> weakCell = cell;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetinaSkipRescaling(
        path, downloadKey(), kPhotoSize,
        [weakCell, path, full](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto cell = weakCell.lock();
            if (!cell || cell->url() != path) return;
            if (!image) {
                // Views are changed on the main queue only. The check is repeated there because
                // the cell may have been given another listing before this turn came.
                os::DispatchQueue::main()->async([weakCell, path] {
                    auto cell = weakCell.lock();
                    if (!cell || cell->url() != path) return;
                    if (auto v = cell->vehicleImage())
                        v->setImage(ZCImageRepository::sharedInstance()->unavailableImageForSize(kPhotoSize, true));
                });
                return;
            }
            // On the next turn the cell is in its table at its width. The photo is cropped and
            // sampled for its view off the main thread; showing it then copies it.
            os::DispatchQueue::main()->async([weakCell, image, path, full] {
                auto cell = weakCell.lock();
                if (!cell || cell->url() != path) return;
                auto v = cell->vehicleImage();
                if (!v) return;
                // Size, mode and scale are read here and passed on by value, because the global
                // queue must not ask a view for them.
                os::Size size = v->bounds().size;
                os::ContentMode mode = v->contentMode();
                double scale = v->window() ? v->window()->screenScale() : os::Device::currentDevice()->screenScale();
                os::DispatchQueue::global()->async([weakCell, image, path, full, size, mode, scale] {
                    // A full photo 680 pixels wide loses 40 on each side and is shown 600 wide; at
                    // 80 or fewer nothing would remain after the cut.
                    os::Ref<os::Image> shown = image;
                    // Full addresses carry a 40-pixel border on either side; a photo too narrow to
                    // lose it is shown whole.
                    if (full && image->pixelWidth() > 80)
                        shown = image->croppedToPixelRect(os::Rect(40, 0, image->pixelWidth() - 80, image->pixelHeight()));
                    os::ImageView::prepareForDisplay(shown, size, mode, scale);
                    os::DispatchQueue::main()->async([weakCell, shown, path] {
                        auto cell = weakCell.lock();
                        // Cropping took time, so the match is tested once more before the photo is
                        // shown.
                        if (!cell || cell->url() != path) return;
                        if (auto v = cell->vehicleImage()) v->setImage(shown);
                    });
                });
            });
        },
        false, full);
}
