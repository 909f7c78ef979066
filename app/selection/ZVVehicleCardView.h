/*
 * Declares a reusable carousel card whose outlets are set from outside and whose text is written
 * from one vehicle. The card does not own the vehicle or its two price labels; the vehicle's owner
 * and the view tree must keep those alive. Its index lets the carousel controller tell whether a
 * finished download still belongs to it.
 */
#pragma once
// One card of the vehicle carousel: photo, name and submodel, year and state, the default style's
// price and the current style's city/highway fuel economy.
#include <string>

#include "app/widgets/carousel/ZCCarouselTile.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVVehicle;

class ZVVehicleCardView : public os::View, public ZCCarouselTile {
public:
    // Measured name height above which setVehicle switches to the smaller font; exactly 55 keeps
    // the font.
    static constexpr double kLongNameHeight = 55;
    static constexpr double kSmallNameFontSize = 13;

    using os::View::View;

    // Null once the vehicle has been released elsewhere, even if the labels still show it.
    os::Ref<ZVVehicle> vehicle() const { return vehicle_.lock(); }
    void setVehicle(const os::Ref<ZVVehicle>& vehicle);
    unsigned long index() const { return index_; }
    void setIndex(unsigned long index) { index_ = index; }
    os::Ref<os::Image> image() const { return imageView_ ? imageView_->image() : nullptr; }
    void setImage(const os::Ref<os::Image>& image);
    // The carousel controller asks for pictures of this size; without an image view it is a
    // default size.
    os::Size imageViewSize() const { return imageView_ ? imageView_->frame().size : os::Size(); }

    const os::Ref<os::ImageView>& imageView() const { return imageView_; }
    void setImageView(os::Ref<os::ImageView> v) { imageView_ = std::move(v); }
    const os::Ref<os::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(os::Ref<os::Label> v) { nameLabel_ = std::move(v); }
    const os::Ref<os::Label>& publicationStateLabel() const { return publicationStateLabel_; }
    void setPublicationStateLabel(os::Ref<os::Label> v) { publicationStateLabel_ = std::move(v); }
    os::Ref<os::Label> MSRPLabel() const { return MSRPLabel_.lock(); }
    void setMSRPLabel(const os::Ref<os::Label>& v) { MSRPLabel_ = v; }
    os::Ref<os::Label> fromLabel() const { return fromLabel_.lock(); }
    void setFromLabel(const os::Ref<os::Label>& v) { fromLabel_ = v; }
    const os::Ref<os::Label>& mpgLabel() const { return mpgLabel_; }
    void setMpgLabel(os::Ref<os::Label> v) { mpgLabel_ = std::move(v); }
    const os::Ref<os::View>& containerView() const { return containerView_; }
    void setContainerView(os::Ref<os::View> v) { containerView_ = std::move(v); }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    void setActivityIndicator(os::Ref<os::ActivityIndicatorView> v) { activityIndicator_ = std::move(v); }

    void awakeFromNib() override;
    void updateMPGWithVehicle(const os::Ref<ZVVehicle>& vehicle);
    // A figure of 0 counts as not known and becomes N/A; 28 becomes 28.
    static std::string formatMPG(long mpg);
    void prepareForReuse() override;

    std::string className() const override { return "ZVVehicleCardView"; }

private:
    os::Weak<ZVVehicle> vehicle_;
    unsigned long index_ = 0;
    os::Ref<os::ImageView> imageView_;
    os::Ref<os::Label> nameLabel_, publicationStateLabel_, mpgLabel_;
    // Weak, so the labels must also be subviews of something that lives as long as the card.
    os::Weak<os::Label> MSRPLabel_, fromLabel_;
    os::Ref<os::View> containerView_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_;
    // Measuring limit for the name, taken from the label in awakeFromNib.
    os::Size constrainedSize_;
};
