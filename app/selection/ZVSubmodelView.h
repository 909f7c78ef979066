/*
 * Declares a reusable table row that is made by fromNib and then filled through setSubmodel and
 * setImage. Those setters use the subviews without checking them, so a default-constructed cell is
 * not ready for use.
 */
#pragma once
// A row of the submodel list: photo, name and starting price ("SubmodelCell" of the nib
// "ZVSubmodelView").

#include <string>

#include "app/vehicles/catalogue/ZVSubmodel.h"
#include "os/gfx/Image.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVSubmodelView : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmodelCell";
    // The separator is placed from this value, at y = 89, so table rows should have the same
    // height.
    static constexpr double kHeight = 90;

    static os::Ref<ZVSubmodelView> fromNib(double width);
    ZVSubmodelView() = default;

    const os::Ref<os::ImageView>& photoView() const { return imageView_; }
    const os::Ref<os::Label>& submodelNameLabel() const { return submodelNameLabel_; }
    const os::Ref<os::Label>& msrpLabel() const { return msrpLabel_; }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const os::Ref<os::View>& separator() const { return separator_; }
    // The photo path last asked for; a photo for another path is not shown.
    const std::string& requestedPath() const { return requestedPath_; }
    // Only stores the path. Since setImage receives no path, the caller has to compare it before
    // handing over a photo that arrives late.
    void setRequestedPath(std::string p) { requestedPath_ = std::move(p); }

    void awakeFromNib() override;
    void setSubmodel(const ZVSubmodel& submodel);
    void setImage(const os::Ref<os::Image>& image);
    // Empty until setSubmodel has run; it holds the displayed name without the price.
    std::string accessibilityLabel() const override { return accessibility_; }
    std::string className() const override { return "ZVSubmodelView"; }

private:
    os::Ref<os::ImageView> imageView_;
    os::Ref<os::Label> submodelNameLabel_;
    os::Ref<os::Label> msrpLabel_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_;
    // Kept as a member because fromNib creates it and awakeFromNib attaches it.
    os::Ref<os::View> separator_;
    std::string accessibility_;
    std::string requestedPath_;
};
