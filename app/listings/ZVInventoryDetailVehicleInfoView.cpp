/*
 * Lays out eight title-and-value cells from a table and fills them from a listing. loadFromNib()
 * walks the table row by row, creates the views and stores them through pointers into the public
 * members. updateHeaderForInventory() later writes to those members, skipping null ones, and sets
 * all eight values, so one view can serve several listings in turn.
 */
#include "app/listings/ZVInventoryDetailVehicleInfoView.h"

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

os::Ref<ZVInventoryDetailVehicleInfoView> ZVInventoryDetailVehicleInfoView::loadFromNib(double width) {
    // The height of 176 is four rows of 44, so adding a row means changing both this and the loop.
    auto view = os::make<ZVInventoryDetailVehicleInfoView>(os::Rect(0, 0, width, 176));
    view->setBackgroundColor(os::Color::white());
    double half = width / 2;
    auto makeLabel = [](const os::Rect& frame, double size, const os::Color& color, const char* text) {
        auto l = os::make<os::Label>(frame);
        l->setFont(os::Font::systemFont(size));
        l->setTextColor(color);
        if (text) l->setText(text);
        return l;
    };
    auto gray = os::Color::fromRGB255(119, 119, 119), dark = os::Color::fromRGB255(51, 51, 51);
    // Holds the addresses of the outlets to fill, so the loop below can create the cells in one
    // way. A null tile marks a cell without a colour swatch.
    struct CellSpec {
        os::Ref<os::View>* cell;
        os::Ref<os::Label>* title;
        os::Ref<os::Label>* value;
        os::Ref<os::View>* tile;
        const char* titleText;
    };
    os::Ref<os::View>* rows[] = {&view->vehicleHighlightsRow1, &view->vehicleHighlightsRow2, &view->vehicleHighlightsRow3,
                                 &view->vehicleHighlightsRow4};
    // The order sets the position: row r and column c take entry r * 2 + c, so row 2, column 1
    // takes entry 5, the interior colour.
    CellSpec cells[] = {
        {&view->vehicleHighlightsCell1_1, &view->yearMakeModelTitle, &view->yearMakeModelValue, nullptr, "Vehicle"},
        {&view->vehicleHighlightsCell1_2, &view->trimTitle, &view->trimValue, nullptr, "Trim"},
        {&view->vehicleHighlightsCell2_1, &view->drivetrainTitle, &view->drivetrainValue, nullptr, "Drivetrain"},
        {&view->vehicleHighlightsCell2_2, &view->mpgTitle, &view->mpgValue, nullptr, "MPG"},
        {&view->vehicleHighlightsCell3_1, &view->externalColorTitle, &view->externalColorValue, &view->externalColorTile,
         "Exterior"},
        {&view->vehicleHighlightsCell3_2, &view->interiorColorTitle, &view->interiorColorValue, &view->interiorColorTile,
         "Interior"},
        {&view->vehicleHighlightsCell4_1, &view->vinTitle, &view->vinValue, nullptr, "VIN"},
        {&view->vehicleHighlightsCell4_2, &view->stockNumTitle, &view->stockNumValue, nullptr, "Stock #"},
    };
    for (int r = 0; r < 4; ++r) {
        auto row = os::make<os::View>(os::Rect(0, r * 44.0, width, 44));
        *rows[r] = row;
        view->addSubview(row);
        for (int c = 0; c < 2; ++c) {
            auto& spec = cells[r * 2 + c];
            auto cell = os::make<os::View>(os::Rect(c * half, 0, half, 44));
            *spec.cell = cell;
            row->addSubview(cell);
            // A swatch covers 8 to 21, so the value starts at 26 beside it and at 8 elsewhere.
            // With a view width of 300 the value is 120 or 138 wide.
            double x = spec.tile ? 26 : 8;
            *spec.title = makeLabel(os::Rect(8, 4, half - 12, 16), 11, gray, spec.titleText);
            *spec.value = makeLabel(os::Rect(x, 21, half - x - 4, 18), 13, dark, nullptr);
            cell->addSubview(*spec.title);
            cell->addSubview(*spec.value);
            if (spec.tile) {
                *spec.tile = os::make<os::View>(os::Rect(8, 24, 13, 13));
                cell->addSubview(*spec.tile);
            }
        }
    }
    return view;
}

void ZVInventoryDetailVehicleInfoView::updateHeaderForInventory(const ZVVehicleInventory& l) {
    auto set = [](const os::Ref<os::Label>& label, const std::string& text) {
        if (label) label->setText(text);
    };
    set(yearMakeModelValue, l.year.value_or("") + " " + l.make.value_or("") + " " + l.model.value_or(""));
    set(trimValue, l.displayTrim.value_or(""));
    set(drivetrainValue, l.mapDrivetrainInfoToReadableString());
    // Types 0 and 3 show fuel economy and the others mileage, in the same cell. The title is set
    // in both branches because an earlier listing may have left the other one.
    if (l.type() == 0 || l.type() == 3) {
        set(mpgTitle, "MPG");
        set(mpgValue, l.mpgInfo.value_or(""));
    } else {
        set(mpgTitle, "Mileage");
        set(mpgValue, l.mileageNumber().value_or("") + " miles");
    }
    set(externalColorValue, l.exteriorColorName().value_or(""));
    if (externalColorTile) externalColorTile->setBackgroundColor(l.exteriorColor());
    set(interiorColorValue, l.interiorColorName().value_or(""));
    if (interiorColorTile) interiorColorTile->setBackgroundColor(l.interiorColor());
    set(vinValue, l.vin.value_or(""));
    set(stockNumValue, l.stockNumber.value_or(""));
    layer()->setCornerRadius(6);
    setClipsToBounds(true);
    // The hex colour is used when the named one is unavailable.
    auto grayCC = ZCNamedColorGrayCC().value_or(os::Color::fromHex(0xCCCCCC));
    for (const auto& tile : {externalColorTile, interiorColorTile}) {
        if (!tile) continue;
        tile->layer()->setBorderWidth(1);
        tile->layer()->setBorderColor(grayCC);
    }
    setNeedsLayout();
}
