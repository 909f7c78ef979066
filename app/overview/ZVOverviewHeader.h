#pragma once
// The header the incentives and features screens share: the vehicle's photo, its name and the
// current style's trim name; also the table, spinner and ad strip those screens lay out under it.

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

class ZVOverviewHeader {
public:
    struct Views {
        os::Ref<os::View> view;
        os::Ref<os::ImageView> vehicleImage;
        os::Ref<os::Label> modelNameLabel;
        os::Ref<os::Label> styleNameLabel;
    };
    static Views make(double width);
    // Names, the placeholder, then the photo request (its image shown while `key` is alive).
    static void fill(const os::Ref<ZVVehicle>& vehicle, const os::Ref<os::ImageView>& image,
                     const os::Ref<os::Label>& modelName, const os::Ref<os::Label>& styleName,
                     const ZCDownloadDelegate::Key& key);

    // A white root the size of the screen less the bars, the header on top and a table filling
    // the rest below it (made, not yet added to the root).
    struct Screen {
        os::Ref<os::View> root;
        Views header;
        os::Ref<os::TableView> tableView;
        double width = 0, height = 0, top = 0;
    };
    static Screen makeScreen(os::ViewController& controller);
    // The loading spinner just under the header, added to the root.
    static os::Ref<os::ActivityIndicatorView> addSpinner(const Screen& screen);
    // The grey 50-point ad strip along the bottom, added to the root.
    static os::Ref<os::View> addAdStrip(const Screen& screen);
    // A table section header in bold 13-point dark grey; other views are left as they are.
    static void styleSectionHeader(os::View& view);
};
