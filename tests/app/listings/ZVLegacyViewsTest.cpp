/*
 * Fills dealer, vehicle and listing-card views from model objects and reads back the texts,
 * colours and hidden flags they end up with. Views come from their nibs and are updated through
 * the same call the screens would use, then inspected through their outlets. Several tests refill
 * one view with different data, so a value left over from the previous fill shows up as a failure.
 * The last test stands apart: it needs no listings fixture and checks the overview row's badge and
 * outlets, both from a prototype and from a bare cell.
 */
#include <gtest/gtest.h>

#include "ListingsTestSupport.h"
#include "app/vehicles/listings/ZVInventoryCellDelegate.h"
#include "app/listings/ZVInventoryDetailDealerInfoView.h"
#include "app/listings/ZVInventoryDetailVehicleInfoView.h"
#include "app/listings/ZVSavedInventoryTableCell.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

namespace {

using listingstest::ListingsTest;

class ZVLegacyViewsTest : public ListingsTest {};

// The city line drops the ZIP code, so "Springfield, IL 62701" is expected as "Springfield, IL".
// The distance is rounded to a whole mile and grouped by thousands: 1234.6 becomes "1,235 mi".
TEST_F(ZVLegacyViewsTest, DealerBlockFillsItsLabelsAndLinkStyledPhone) {
    auto view = ZVInventoryDetailDealerInfoView::loadFromNib();
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Main Street Motors"));
    dealer->setStreet(std::string("12 Main St"));
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    dealer->setDistance(1234.6);
    dealer->setPhoneNumber(std::string("(217) 555-0100"));
    view->updateWithDealer(*dealer);
    EXPECT_EQ(view->dealerName->text(), "Main Street Motors");
    EXPECT_EQ(view->street->text(), "12 Main St");
    EXPECT_EQ(view->cityState->text(), "Springfield, IL");
    EXPECT_EQ(view->distance->text(), "1,235 mi");
    // The link look is read from the first run of the attributed text, so the blue colour and the
    // underline have to start at the first character.
    auto phone = view->phoneNumber->attributedText();
    EXPECT_EQ(phone.string(), "(217) 555-0100");
    EXPECT_EQ(phone.runs()[0].attributes.color, ZCNamedColorBlue());
    EXPECT_TRUE(phone.runs()[0].attributes.underline.value_or(false));
    EXPECT_EQ(view->layer()->cornerRadius(), 6);

    // Without a phone or a distance.
    dealer->setPhoneNumber(std::string(""));
    // A missing distance is expected as "0 mi", not as an empty label. The empty phone string
    // likewise gives way to a replacement text that keeps its underline.
    dealer->setDistance(std::nullopt);
    view->updateWithDealer(*dealer);
    EXPECT_EQ(view->phoneNumber->attributedText().string(), "Not Available");
    EXPECT_TRUE(view->phoneNumber->attributedText().runs()[0].attributes.underline.value_or(false));
    EXPECT_EQ(view->distance->text(), "0 mi");
}

// One view serves all three cases in turn, so going from NEW to USED also proves that the title
// and value switch back from MPG to mileage.
TEST_F(ZVLegacyViewsTest, VehicleHighlightsShowMpgForNewAndMileageOtherwise) {
    auto view = ZVInventoryDetailVehicleInfoView::loadFromNib();
    struct Case {
        const char* type;
        std::string title, value;
    };
    for (const auto& c : std::vector<Case>{{"NEW", "MPG", "25 city/33 hwy"}, {"USED", "Mileage", "23,456 miles"},
                                           {"CPO", "Mileage", "23,456 miles"}}) {
        SCOPED_TRACE(c.type);
        // Each listing carries both a mileage and an MPG text, whatever its type, so the type
        // alone decides which of the two is shown.
        auto l = listing({.type = c.type, .mileage = std::string("23456")});
        l->mpgInfo = std::string("25 city/33 hwy");
        l->stockNumber = std::string("U5007");
        // The part before the bar is the name the label must show; the numbers after it must not
        // leak into the text.
        l->setInteriorColorParts(std::string("Parchment|226,214,190"));
        view->updateHeaderForInventory(*l);
        EXPECT_EQ(view->mpgTitle->text(), c.title);
        EXPECT_EQ(view->mpgValue->text(), c.value);
        // Year, make, model, trim, exterior colour and VIN are not set in this test. They are
        // defaults of the listing helper, so changing those defaults breaks the expectations here.
        EXPECT_EQ(view->yearMakeModelValue->text(), "2015 Aurelia Solenne");
        EXPECT_EQ(view->trimValue->text(), "EX");
        EXPECT_EQ(view->externalColorValue->text(), "Ember Red");
        EXPECT_EQ(*view->externalColorTile->backgroundColor(), os::Color::fromRGB255(160, 24, 30));
        EXPECT_EQ(view->interiorColorValue->text(), "Parchment");
        EXPECT_EQ(view->vinValue->text(), "VIN1");
        EXPECT_EQ(view->stockNumValue->text(), "U5007");
        EXPECT_EQ(view->externalColorTile->layer()->borderWidth(), 1);
        EXPECT_EQ(view->trimTitle->text(), "Trim");  // the nib's titles stay
    }
}

// One card is filled with a used listing, then the same listing sold, then a new one. Each fill
// has to undo what the one before it hid or styled.
TEST_F(ZVLegacyViewsTest, SavedCardStyleTextPriceAndSoldState) {
    auto cell = ZVInventoryTableCell::loadFromNib<ZVSavedInventoryTableCell>();
    auto l = listing({.type = "USED", .price = std::string("18500"), .mileage = std::string("0")});
    l->submodel = std::string("Sedan");
    l->saved = true;
    cell->setVehicleInventory(l);
    // The trim goes in parentheses, and the submodel set above, "Sedan", stands where the model
    // name might be expected.
    EXPECT_EQ(cell->styleLabel()->text(), "2015 USED Aurelia Sedan (EX)");
    EXPECT_EQ(cell->priceLabel()->attributedText().string(), "$18,500");
    EXPECT_EQ(cell->mileageLabel()->text(), "0 miles");  // a zero mileage is shown, not dropped
    EXPECT_FALSE(cell->mileageLabel()->isHidden());
    EXPECT_TRUE(cell->saveUnsaveButton()->isSelected());
    EXPECT_EQ(cell->dealerLabel()->text(), "Main Street Motors (3.4 mi)");
    EXPECT_EQ(cell->extColorLabel()->text(), "Ext: Ember Red");
    EXPECT_EQ(cell->intColorLabel()->text(), "Int: N/A");
    EXPECT_TRUE(cell->priceTypeLabel()->isHidden());  // not new

    // The same listing object is changed and set again, so the card must refresh even when it is
    // handed the listing it already shows.
    l->notAvailable = true;
    cell->setVehicleInventory(l);
    auto sold = cell->priceLabel()->attributedText();
    EXPECT_EQ(sold.string(), "Sold");
    EXPECT_EQ(sold.runs()[0].attributes.color, ZCNamedColorRed());
    EXPECT_TRUE(cell->chevronImageView()->isHidden());

    // A new listing with a locked guarantee: the card shows the listed price struck through.
    auto n = listing({.type = "NEW", .msrp = std::string("30000"), .guaranteed = std::string("28000")});
    // The price type label was hidden for the used listing, so this fill has to bring it back.
    cell->setVehicleInventory(n);
    EXPECT_FALSE(cell->priceTypeLabel()->isHidden());
    EXPECT_TRUE(cell->priceLabel()->attributedText().runs()[0].attributes.strikethrough.value_or(false));
    EXPECT_FALSE(cell->dealAnchorContainerView()->isHidden());

    // Style text from the parts present.
    struct Case {
        std::optional<std::string> year, type, make, submodel, trim;
        // An empty optional means that no string is returned at all, which differs from an empty
        // string.
        std::optional<std::string> expected;
    };
    // The first case has an empty type and no trim: the type is skipped without leaving a double
    // space, and no empty parentheses follow, giving "2015 Aurelia Sedan". With the trim alone the
    // result is "(EX)", without a leading space.
    for (const auto& c : std::vector<Case>{
             {"2015", "", "Aurelia", "Sedan", std::nullopt, "2015 Aurelia Sedan"},
             {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "EX", "(EX)"},
             {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}) {
        auto s = os::make<ZVVehicleInventory>();
        s->year = c.year;
        s->setInventoryType(c.type);
        s->make = c.make;
        s->submodel = c.submodel;
        s->displayTrim = c.trim;
        EXPECT_EQ(cell->vehicleDisplayStringFromVehicleInventory(*s), c.expected);
    }
}

TEST_F(ZVLegacyViewsTest, TheCardsSaveTapGoesToItsDelegate) {
    // Counts the calls and does nothing else, so any change on the card after the tap would have
    // to come from the card itself.
    struct Owner : ZVInventoryCellDelegate {
        int taps = 0;
        void inventoryCellDidTapSave(ZVInventoryCell&) override { ++taps; }
    };
    auto cell = ZVInventoryTableCell::loadFromNib<ZVInventoryTableCell>();
    // This local pointer keeps the owner alive for the whole test, however the cell holds its
    // delegate.
    auto owner = std::make_shared<Owner>();
    cell->setDelegate(owner);
    cell->setVehicleInventory(listing({}));
    cell->saveUnsaveButton()->sendActionsForControlEvents(os::ControlEventTouchUpInside);
    EXPECT_EQ(owner->taps, 1);
    // The card reports the tap but does not flip its own button. In the saved-card test the
    // selected state follows the listing's saved flag.
    EXPECT_FALSE(cell->saveUnsaveButton()->isSelected());
    EXPECT_EQ(cell->selectionStyle(), os::TableViewCellSelectionStyle::None);
}

}  // namespace

#include "app/overview/ZVOverviewInventoryTableViewCell.h"

namespace {

// Both prototype identifiers are tried at a narrow and a wide width, and the corner radius must
// stay 5 instead of growing with the badge.
TEST(ZVOverviewInventoryRowTest, BadgeCornersAreRoundedWhateverItsSizeAndOutletsStartEmpty) {
    for (const char* identifier : {ZVOverviewInventoryTableViewCell::kSelectedStyleCell, ZVOverviewInventoryTableViewCell::kInventoryCell}) {
        for (double width : {320.0, 768.0}) {
            auto row = ZVOverviewInventoryTableViewCell::prototype(identifier, width);
            ASSERT_TRUE(row->countView());
            EXPECT_EQ(row->countView()->layer()->cornerRadius(), 5);
            EXPECT_FALSE(row->countView()->layer()->masksToBounds());
            EXPECT_TRUE(row->trimLabel() && row->inventoryCountLabel() && row->styleLabel());
        }
    }
    // Built directly, not from a prototype, so nothing connects its outlets and all four must be
    // null.
    auto plain = os::make<ZVOverviewInventoryTableViewCell>(os::TableViewCellStyle::Default, "InventoryTableViewCell");
    EXPECT_FALSE(plain->countView() || plain->trimLabel() || plain->styleLabel() || plain->inventoryCountLabel());
    plain->awakeFromNib();  // no badge connected: nothing to round
    auto badge = os::make<os::View>(os::Rect(0, 0, 200, 90));
    plain->setCountView(badge);
    // Waking the same cell a second time, now with a badge, shows that the rounding is applied in
    // awakeFromNib and not when the outlet is set.
    plain->awakeFromNib();
    EXPECT_EQ(badge->layer()->cornerRadius(), 5);
}

}  // namespace
