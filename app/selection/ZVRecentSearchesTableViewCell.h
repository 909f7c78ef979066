#pragma once
// A row of the recently viewed list: thumbnail and the vehicle's title.

#include <string>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVRecentSearchesTableViewCell : public os::TableViewCell {
public:
    static constexpr double kHeight = 80;
    static os::Ref<ZVRecentSearchesTableViewCell> prototype(double width);
    ZVRecentSearchesTableViewCell() = default;

    const os::Ref<os::ImageView>& vehicleImage() const { return vehicleImage_; }
    const os::Ref<os::Label>& imageNotAvailableLabel() const { return imageNotAvailableLabel_; }
    const os::Ref<os::Label>& makeModelYearLabel() const { return makeModelYearLabel_; }
    // The photo path last asked for; a download is applied only while it still matches.
    std::string url;

    void prepareForReuse() override;
    std::string className() const override { return "ZVRecentSearchesTableViewCell"; }

private:
    os::Ref<os::ImageView> vehicleImage_;
    os::Ref<os::Label> imageNotAvailableLabel_;
    os::Ref<os::Label> makeModelYearLabel_;
};
