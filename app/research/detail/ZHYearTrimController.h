#pragma once
// The year/trim picker that drops down over the style-detail screen: a cover flow of the model
// years, the trims of the chosen year, the styles of the chosen trim with their prices and
// features, the trim's features and a label naming the choice. Choosing a style, or Done, hands the
// shared result back to the delegate.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/research/detail/ZHViewController.h"
#include "app/research/detail/ZHYearTrimControllerDelegate.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"

class ZHYearTrimResult;
class ZHYTRTrim;
class ZHYTRStyle;
class ZCActivitySpinner;
class ZCCarouselView;
class ZCGradientView;
class ZCVariableFontsLabel;
namespace os {
class Button;
class ImageView;
class Label;
class OperationQueue;
class TableView;
}  // namespace os

// A year of the cover flow: the model year's photo and the year.
class ZHYearTile : public ZCCarouselViewTile {
public:
    static constexpr const char* kNibName = "ZHYearTile";
    explicit ZHYearTile(const os::Rect& frame);
    void setUp();
    static void registerNib();
    std::string className() const override { return "ZHYearTile"; }
};

// The prototype cell of the trim and style lists.
class ZHYearTrimTableCell : public os::TableViewCell {
public:
    ZHYearTrimTableCell(os::TableViewCellStyle style, std::string reuseIdentifier);
    bool fixedHeight() const { return fixedHeight_; }
    void setFixedHeight(bool on) { fixedHeight_ = on; }
    const os::Ref<os::Label>& title() const { return title_; }
    const os::Ref<os::Label>& listing() const { return listing_; }
    const os::Ref<os::ImageView>& centerBackground() const { return centerBackground_; }

    void setBackgroundUnselected(os::Ref<os::Image> selected, os::Ref<os::Image> unselected);
    void setSelectedAnimated(bool selected, bool animated) override;
    double layoutLabelAtOriginY(const os::Ref<os::Label>& label, double y);
    void layoutSubviews() override;
    double updateLayout();
    double updateTrimLayout(const ZHYTRTrim& trim);
    double updateStyleLayout(const ZHYTRStyle& style);
    std::string className() const override { return "ZHYearTrimTableCell"; }

private:
    void makeSubviews();
    bool fixedHeight_ = false;
    os::Ref<os::Label> title_;
    os::Ref<os::Label> listing_;
    os::Ref<os::ImageView> centerBackground_;
};

class ZHYearTrimController : public ZHViewController,
                             public ZCCarouselViewDataSource,
                             public ZCCarouselViewDelegate,
                             public ZCActivitySpinnerDelegate,
                             public os::TableViewDataSource,
                             public os::TableViewDelegate {
public:
    ~ZHYearTrimController() override;

    std::shared_ptr<ZHYearTrimControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHYearTrimControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<ZHYearTrimResult>& yearTrimResult() const { return result_; }
    void setYearTrimResult(os::Ref<ZHYearTrimResult> r);
    std::size_t selectedYearIndex() const { return selectedYearIndex_; }

    os::Ref<ZCVariableFontsLabel> styleLabel() const { return styleLabel_.lock(); }
    os::Ref<ZCCarouselView> yearCarousel() const { return yearCarousel_.lock(); }
    os::Ref<os::TableView> styleTable() const { return styleTable_.lock(); }
    os::Ref<os::TableView> trimTable() const { return trimTable_.lock(); }
    os::Ref<os::Label> commonFeatureLabel() const { return commonFeatureLabel_.lock(); }
    os::Ref<os::Label> commonFeatureTitle() const { return commonFeatureTitle_.lock(); }
    os::Ref<os::View> commonFeatureView() const { return commonFeatureView_.lock(); }
    os::Ref<ZCActivitySpinner> activitySpinner() const { return activitySpinner_.lock(); }

    static std::string joinArrayForListingDisplay(const std::vector<std::string>& texts);
    static std::string joinArrayForListingDisplayNoBullets(const std::vector<std::string>& texts);
    // The label's runs: the year with the style name up to its first "(", then the rest; "NA" alone.
    static std::vector<std::string> displayRuns(std::optional<std::int64_t> year, const std::optional<std::string>& styleName);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void reload();
    void donePressed();
    // Shows the year at `index` of the result without the trims of the year before, and loads its own.
    void showYearAtIndex(std::size_t index);
    void updateTrimTable();
    void updateStyleTable();
    void updateCommonFeatures();
    void updateDisplayLabel();
    void updateCarouselCoverFlow();
    void trackScreen() override;
    std::string pageNameForTracking() const;

    // Carousel
    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView&, unsigned) override {}
    void carouselIsScrolling(ZCCarouselView& carousel) override;
    void carouselDidEndScrolling(ZCCarouselView& carousel) override;
    // Spinner
    void activitySpinnerRetryTapped(ZCActivitySpinner& spinner) override;
    // Lists
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHYearTrimController"; }

private:
    void queueCountChanged();
    void layoutPanels();
    os::Ref<ZHYTRTrim> selectedTrim() const;

    os::Weak<ZCVariableFontsLabel> styleLabel_;
    os::Weak<ZCCarouselView> yearCarousel_;
    os::Weak<os::TableView> styleTable_, trimTable_;
    os::Weak<os::View> trimView_;
    os::Weak<os::Label> commonFeatureLabel_, commonFeatureTitle_;
    os::Weak<os::View> commonFeatureView_;
    os::Weak<ZCActivitySpinner> activitySpinner_;
    std::weak_ptr<ZHYearTrimControllerDelegate> delegate_;
    os::Weak<ZCGradientView> selectTrimlabel_;
    os::Ref<ZHYearTrimResult> result_;
    std::size_t selectedYearIndex_ = 0;
    os::Size yearTileSize_;
    os::Rect yearTileImageFrame_;
    double laidOutWidth_ = -1;
    os::Ref<os::OperationQueue> observedQueue_;
    // The trims of the year shown are on their way; Done waits for them.
    bool loadingTrims_ = false, doneWhenLoaded_ = false;
    // The year shown before, with its trims and choice, to go back to when the new year's trims fail.
    struct ShownYear {
        std::size_t year = 0, trim = 0, style = 0;
        std::vector<os::Ref<ZHYTRTrim>> trims;
        std::vector<std::string> features;
    };
    std::optional<ShownYear> yearBefore_;
    void trimsFailed();
};
