#pragma once
// The tile of a style grid: the style's photo, a title, a year line and one of four cards chosen
// by the grid's subnav (overview, review, technology, specs). It fetches its photo, the
// technology badges and the nearby count itself and tells the grid which page a tap opens.
#include <optional>
#include <string>

#include "app/research/grid/ZHOverviewCardView.h"
#include "app/research/grid/ZHResultTile.h"
#include "app/research/grid/ZHReviewCardView.h"
#include "app/research/grid/ZHSpecCardView.h"
#include "app/research/grid/ZHTechnologyCardView.h"
#include "os/gfx/Font.h"

class ZHStyle;

class ZHStyleGridTile : public ZHResultTile {
public:
    static constexpr const char* kNibName = "ZHStyleGridTile";
    static constexpr int kPhotosStartIndex = 99;
    static constexpr int kInventoryStartIndex = 98;
    static constexpr double kFlipDuration = 1.0;
    static constexpr double kSmallTitleSize = 15;
    static constexpr const char* kInventoryPath =
        "/api/uinventory/getvehicleinventory?pageNumber=0&pageSize=1&zipcode=%s&range=%li&make=%s&model=%s"
        "&submodel=%s&years=%s%s%s&zvdirectOnly=%s";
    static const os::Size kTileSize;

    // The nib: a tile with its photo, labels, photos icon and the four cards; the owner, when it
    // is a carousel, takes the tile as its nib tile.
    static void registerNib();

    using ZHResultTile::ZHResultTile;

    os::Ref<ZHOverviewCardView> overviewCard;
    os::Ref<ZHReviewCardView> reviewCard;
    os::Ref<ZHTechnologyCardView> techCard;
    os::Ref<ZHSpecCardView> specCard;
    os::Weak<os::ImageView> photosIcon;
    os::Weak<os::View> inventoryView;
    os::Ref<os::Label> availableYearsLabel, showingBaseModelLabel;
    os::Ref<os::View> detailContainer;

    void awakeFromNib() override;
    void setUserObject(os::Ref<os::Object> object) override;
    os::Ref<ZHStyle> style() const;
    unsigned subnav() const { return subnav_; }
    void setSubnav(unsigned subnav) { setSubnavAnimatedDelay(subnav, false, 0); }
    void setSubnavAnimatedDelay(unsigned subnav, bool animated, double delay);
    os::Ref<os::View> viewForSubnav(unsigned subnav) const;
    void prepareCardForSubnav();
    std::optional<int> startIndexForPoint(os::Point point) const;
    void startDownloadImageResource();
    void startDownloadInventoryResource();
    // The count request's path for a style, ZIP code and radius (values encoded for a query).
    static std::string inventoryPath(const ZHStyle& style, const std::string& zip, long radius);
    void prepareForReuse() override;
    const os::Font& titlePreferredFont() const { return titlePreferredFont_; }
    const os::Font& titleSmallFont() const { return titleSmallFont_; }

    std::string className() const override { return "ZHStyleGridTile"; }

private:
    void prepareOverviewCard(const ZHStyle& style);
    void prepareReviewCard(const ZHStyle& style);
    void prepareTechCard(const ZHStyle& style);
    void prepareSpecCard(const ZHStyle& style);

    unsigned subnav_ = 0;
    os::Font titlePreferredFont_ = os::Font::boldSystemFont(19);
    os::Font titleSmallFont_ = os::Font::boldSystemFont(15);
    os::Size titleBox_;
};
