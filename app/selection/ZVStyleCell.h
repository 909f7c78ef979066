#pragma once
// A row of the style list: photo, make, model and submodel, year and state, price and fuel economy.
#include <optional>
#include <string>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZHStyle;

class ZVStyleCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Style";
    static constexpr double kHeight = 92;
    static constexpr double kStateWidth = 128;

    ZVStyleCell();
    // A row with its labels and image view.
    static os::Ref<ZVStyleCell> create();

    os::Ref<ZHStyle> style() const { return style_.lock(); }
    void setStyle(const os::Ref<ZHStyle>& style);
    void reload();
    static std::optional<std::string> priceForStylePublicationState(const ZHStyle& style, std::int32_t state);
    // What that price is ("Total MSRP", "Used GRP", "Certified Price").
    static std::string priceCaptionForStylePublicationState(const ZHStyle& style, std::int32_t state);
    std::string mpgForStyle() const;

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> publicationStateLabel() const { return publicationStateLabel_.lock(); }
    os::Ref<os::Label> priceLabel() const { return priceLabel_.lock(); }
    os::Ref<os::Label> mpgLabel() const { return mpgLabel_.lock(); }
    os::Ref<os::Label> priceCaptionLabel() const { return priceCaptionLabel_.lock(); }
    os::Ref<os::Label> availableYearsLabel() const { return availableYearsLabel_.lock(); }
    os::Ref<os::View> detailContainer() const { return detailContainer_.lock(); }
    os::Ref<os::ImageView> styleImageView() const { return styleImageView_.lock(); }

    std::string className() const override { return "ZVStyleCell"; }

private:
    void buildContents();

    os::Weak<ZHStyle> style_;
    os::Weak<os::Label> titleLabel_, publicationStateLabel_, priceLabel_, mpgLabel_, availableYearsLabel_,
        priceCaptionLabel_;
    os::Weak<os::View> detailContainer_;
    os::Weak<os::ImageView> styleImageView_;
};
