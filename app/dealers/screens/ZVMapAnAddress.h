#pragma once
// Where one dealer is: a map centred on the dealer with its pin and the balloon already open
// (name, stars, review count); the balloon's button opens directions.
#include "app/finder/map/Content.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/Annotation.h"
#include "os/ui/MapViewDelegate.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/ViewController.h"

namespace os {
class MapView;
}

class ZVMapAnAddress : public os::ViewController, public os::MapViewDelegate {
public:
    static constexpr const char* kNibName = "ZVMapAnAddress";
    // Registers the nib (once per registry).
    static void registerNib();

    // Loads the screen from the nib "ZVMapAnAddress" for the dealer.
    explicit ZVMapAnAddress(os::Ref<ZVDealer> dealer);
    static os::Ref<ZVMapAnAddress> initWithData(os::Ref<ZVDealer> dealer);

    const os::Ref<os::MapView>& mapView() const { return mapView_; }
    void setMapView(os::Ref<os::MapView> map) { mapView_ = std::move(map); }
    const os::Ref<ZVDealer>& dealer() const { return dealer_; }

    os::Ref<Content> contentForDealer(const os::Ref<ZVDealer>& dealer) const;
    // Rebuilds the map's content: one pin, its balloon open.
    void gotoLocation();

    void loadView() override;
    void viewDidLoad() override;
    os::Ref<os::AnnotationView> mapViewViewForAnnotation(os::MapView&, const os::Ref<os::Annotation>& annotation) override;
    void mapViewDidSelectAnnotationView(os::MapView&, os::AnnotationView& view) override;
    void mapViewDidDeselectAnnotationView(os::MapView&, os::AnnotationView& view) override;
    void mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView& view,
                                                            os::Control& control) override;
    std::string className() const override { return "ZVMapAnAddress"; }

private:
    os::Ref<os::MapView> mapView_;
    os::Ref<ZVDealer> dealer_;
};

// A map annotation for a dealer: its position, name and address.
class ZVMapDealerAnnotation : public os::Annotation {
public:
    static os::Ref<ZVMapDealerAnnotation> mapDealerAnnotation() { return os::make<ZVMapDealerAnnotation>(); }
    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    void setDealer(os::Ref<ZVDealer> d) { dealer_ = std::move(d); }
    os::Coordinate coordinate() const override;
    std::optional<std::string> title() const override;
    std::optional<std::string> subtitle() const override;
    std::string className() const override { return "ZVMapDealerAnnotation"; }

private:
    os::Ref<ZVDealer> dealer_;
};

// A pin whose selection can be held as it is.
class ZVBasicPinAnnotation : public os::PinAnnotationView {
public:
    using os::PinAnnotationView::PinAnnotationView;
    bool preventSelectionChange() const { return preventSelectionChange_; }
    void setPreventSelectionChange(bool on) { preventSelectionChange_ = on; }
    void setSelectedAnimated(bool selected, bool animated) override;
    std::string className() const override { return "ZVBasicPinAnnotation"; }

private:
    bool preventSelectionChange_ = false;
};
