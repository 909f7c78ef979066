#include "app/overview/ZVOverviewHeader.h"

#include "app/vehicles/ZCImageRepository.h"
#include "app/vehicles/ZVStyle.h"
#include "app/vehicles/ZVTrim.h"
#include "os/gfx/Font.h"

ZVOverviewHeader::Views ZVOverviewHeader::make(double width) {
    Views v;
    v.view = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{width, 96}));
    v.view->setBackgroundColor(os::Color::fromHex(0xF4F4F4));
    v.view->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    v.vehicleImage = os::make<os::ImageView>(os::Rect(os::Point{8, 8}, os::Size{120, 80}));
    v.vehicleImage->setContentMode(os::ContentMode::ScaleAspectFit);
    v.modelNameLabel = os::make<os::Label>(os::Rect(os::Point{138, 22}, os::Size{width - 146, 22}));
    v.modelNameLabel->setFont(os::Font::boldSystemFont(16));
    v.modelNameLabel->setTextColor(os::Color::fromHex(0x333333));
    v.modelNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    v.styleNameLabel = os::make<os::Label>(os::Rect(os::Point{138, 48}, os::Size{width - 146, 20}));
    v.styleNameLabel->setFont(os::Font::systemFont(14));
    v.styleNameLabel->setTextColor(os::Color::fromHex(0x666666));
    v.styleNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    for (const auto& sub : {std::static_pointer_cast<os::View>(v.vehicleImage), std::static_pointer_cast<os::View>(v.modelNameLabel),
                            std::static_pointer_cast<os::View>(v.styleNameLabel)})
        v.view->addSubview(sub);
    return v;
}

void ZVOverviewHeader::fill(const os::Ref<ZVVehicle>& vehicle, const os::Ref<os::ImageView>& image,
                            const os::Ref<os::Label>& modelName, const os::Ref<os::Label>& styleName,
                            const ZCDownloadDelegate::Key& key) {
    modelName->setText(vehicle ? vehicle->name() : std::string());
    auto style = vehicle ? vehicle->currentStyle() : nullptr;
    auto trim = style ? style->trim() : nullptr;
    styleName->setText(trim ? trim->name().value_or("") : std::string());
    auto path = vehicle && vehicle->photo() ? vehicle->photo()->mediumPath() : std::nullopt;
    ZCImageRepository::sharedInstance()->showImageInView(path, image, key);
}
