#pragma once
// One row of the cars-for-sale results: photo, publication state, year and make, model and trim,
// price line, offer line, mileage with the colour swatch, dealer with its distance, and a save
// button whose taps go to the cell's delegate. ZVInventoryTableViewCellUtility fills it.
#include <memory>
#include <string>

#include "os/ui/TableViewCell.h"

namespace os {
class Button;
class ImageView;
class Label;
}

class ZVInventoryTVCDelegate;

class ZVVehicleInventoryTableViewCell : public os::TableViewCell {
public:
    static constexpr double kStandardHeight = 372;
    static constexpr double kOfferHeight = 391;
    static constexpr double kPhotoHeight = 214;

    ZVVehicleInventoryTableViewCell();
    ZVVehicleInventoryTableViewCell(os::TableViewCellStyle style, std::string reuseIdentifier);

    // The storyboard's prototype: every outlet connected and laid out, the offer line only when
    // asked for; awakeFromNib has run.
    static os::Ref<ZVVehicleInventoryTableViewCell> makePrototype(const std::string& reuseIdentifier,
                                                                  bool withSpecialOffer, double width = 320);

    os::Ref<os::ImageView> vehicleImage() const { return vehicleImage_.lock(); }
    void setVehicleImage(const os::Ref<os::ImageView>& v) { vehicleImage_ = v; }
    os::Ref<os::Label> publicationStateLabel() const { return publicationStateLabel_.lock(); }
    void setPublicationStateLabel(const os::Ref<os::Label>& v) { publicationStateLabel_ = v; }
    os::Ref<os::Label> yearMakeLabel() const { return yearMakeLabel_.lock(); }
    void setYearMakeLabel(const os::Ref<os::Label>& v) { yearMakeLabel_ = v; }
    os::Ref<os::Label> modelTrimLabel() const { return modelTrimLabel_.lock(); }
    void setModelTrimLabel(const os::Ref<os::Label>& v) { modelTrimLabel_ = v; }
    os::Ref<os::Button> saveButton() const { return saveButton_.lock(); }
    void setSaveButton(const os::Ref<os::Button>& v);
    os::Ref<os::Label> specialOfferLabel() const { return specialOfferLabel_.lock(); }
    void setSpecialOfferLabel(const os::Ref<os::Label>& v) { specialOfferLabel_ = v; }
    os::Ref<os::Label> priceLabel() const { return priceLabel_.lock(); }
    void setPriceLabel(const os::Ref<os::Label>& v) { priceLabel_ = v; }
    os::Ref<os::Label> leftDetailLabel() const { return leftDetailLabel_.lock(); }
    void setLeftDetailLabel(const os::Ref<os::Label>& v) { leftDetailLabel_ = v; }
    os::Ref<os::Label> rightDetailLabel() const { return rightDetailLabel_.lock(); }
    void setRightDetailLabel(const os::Ref<os::Label>& v) { rightDetailLabel_ = v; }
    os::Ref<os::View> colorChip() const { return colorChip_.lock(); }
    void setColorChip(const os::Ref<os::View>& v) { colorChip_ = v; }
    // The photo path the cell waits for; empty when none.
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    std::shared_ptr<ZVInventoryTVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVInventoryTVCDelegate>& d) { delegate_ = d; }

    // The swatch's 1-point light grey border, clipped.
    void awakeFromNib() override;
    // Clears the url, the save button's selection and the delegate; the photo stays.
    void prepareForReuse() override;
    // Tells the delegate, when there is one; the button itself is left to the delegate.
    void saveTapped();

    void layoutSubviews() override;
    std::string className() const override { return "ZVVehicleInventoryTableViewCell"; }

private:
    void build(bool withSpecialOffer);

    os::Weak<os::ImageView> vehicleImage_;
    os::Weak<os::Label> publicationStateLabel_;
    os::Weak<os::Label> yearMakeLabel_;
    os::Weak<os::Label> modelTrimLabel_;
    os::Weak<os::Button> saveButton_;
    os::Weak<os::Label> specialOfferLabel_;
    os::Weak<os::Label> priceLabel_;
    os::Weak<os::Label> leftDetailLabel_;
    os::Weak<os::Label> rightDetailLabel_;
    os::Weak<os::View> colorChip_;
    std::string url_;
    std::weak_ptr<ZVInventoryTVCDelegate> delegate_;
    bool prototype_ = false;
};
