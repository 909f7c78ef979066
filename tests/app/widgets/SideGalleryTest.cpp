// The pickers, page dots, arrows, tab folder, section header cell and colour grid in one window,
// rendered and checked at known pixels and against a reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/views/ZCArrowView.h"
#include "app/widgets/pickers/ZCColorPickerViewController.h"
#include "app/widgets/pickers/ZCHorizontalPickerView.h"
#include "app/widgets/views/ZCPageControl.h"
#include "app/widgets/menus/ZCTabFolderView.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

// Supplies three sections of three elements. The counts are tied to the titles: names[] is indexed
// by row without a check, so raising the element count means adding names too. Headers count up
// from 2012, so section 1 reads 2013.
struct Trims : ZCHorizontalPickerViewDataSource, ZCHorizontalPickerViewDelegate {
    std::optional<int> numberOfSectionsInHorizontalPickerView(ZCHorizontalPickerView&) override { return 3; }
    std::optional<int> horizontalPickerViewNumberOfElementsInSection(ZCHorizontalPickerView&, int) override { return 3; }
    std::optional<std::string> horizontalPickerViewTitleForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& p) override {
        static const char* names[] = {"LX", "EX", "Touring"};
        return names[p.row];
    }
    std::optional<std::string> horizontalPickerViewTitleForHeaderInSection(ZCHorizontalPickerView&, int s) override {
        return std::to_string(2012 + s);
    }
    std::optional<float> horizontalPickerViewWidthForHeaderInSection(ZCHorizontalPickerView&, int) override { return 44; }
    std::optional<float> horizontalPickerViewWidthForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath&) override {
        return 64;
    }
};

// Three tabs of 90 points take 270 of the folder's 300. The titles array is indexed by tab and
// must keep at least as many entries as numberOfTabs() returns.
struct Folder : ZCTabFolderDataSource, ZCTabFolderDelegate {
    unsigned numberOfTabs() override { return 3; }
    float heightForTabs() override { return 28; }
    float widthForTab(unsigned) override { return 90; }
    os::Ref<os::View> viewForTab(unsigned i) override {
        static const char* titles[] = {"Specs", "Colors", "Options"};
        auto label = os::make<os::Label>();
        label->setText(titles[i]);
        label->setFont(os::Font::systemFont(12));
        label->setTextAlignment(os::TextAlignment::Center);
        // Tab 0 gets the same white as the content labels, so the tab activated in the test blends
        // into its content while the others stay grey.
        label->setBackgroundColor(i == 0 ? os::Color::white() : *ZCNamedColorGrayE5());
        return label;
    }
    os::Ref<os::View> contentForTab(unsigned i) override {
        auto label = os::make<os::Label>();
        label->setText(std::string("Content of tab ") + std::to_string(i + 1));
        label->setTextAlignment(os::TextAlignment::Center);
        label->setBackgroundColor(os::Color::white());
        return label;
    }
    void didDeactivateTab(unsigned) override {}
    void didActiveTab(unsigned) override {}
};

TEST(SideGalleryTest, PickersFoldersAndGrids) {
    // Comes before the window is set up because the named colours are dereferenced from its
    // background onwards.
    initializeNamedColors();
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
    window->setBackgroundColor(*ZCNamedColorGrayCC());
    window->makeKeyAndVisible();

    auto cell = os::make<ZVSectionHeaderCell>(os::Rect(0, 10, 320, 40), "Header");
    cell->setTitle("Choose a year and a trim: the strip below snaps to each one");
    window->addSubview(cell);

    auto picker = os::make<ZCHorizontalPickerView>(os::Rect(0, 60, 320, 44));
    window->addSubview(picker);
    picker->setPickerBackgroundColor(os::Color::white());
    picker->setSelectedTextColor(*ZCNamedColorBlue());
    auto trims = std::make_shared<Trims>();
    picker->setDelegate(trims);
    picker->setDataSource(trims);
    auto indicator = os::make<os::View>(os::Rect(0, 0, 40, 3));
    indicator->setBackgroundColor(*ZCNamedColorOrange());
    picker->setSelectionIndicatorView(indicator);
    // Row 1 of section 1 is "EX" under 2013. The jump is not animated, and it comes after the data
    // source is set because the element has to exist to be scrolled to.
    picker->scrollToElementAnimated(os::IndexPath::forRowInSection(1, 1), false);

    auto dots = os::make<ZCPageControl>(os::Rect(0, 114, 320, 20));
    dots->setNumberOfPages(6);
    dots->setCurrentPage(2);
    window->addSubview(dots);
    auto left = os::make<ZCArrowView>(os::Rect(10, 110, 20, 28), 2);
    left->setFillColor(os::Color::white());
    left->setStrokeWidth(0);
    // Half a turn makes the right-pointing triangle point left. The frame stays the same, since
    // the view turns about its centre.
    left->setTransform(os::AffineTransform::makeRotation(M_PI));
    auto right = os::make<ZCArrowView>(os::Rect(290, 110, 20, 28), 2);
    right->setFillColor(os::Color::white());
    right->setStrokeWidth(0);
    window->addSubview(left);
    window->addSubview(right);
    auto arrow = os::make<ZCArrowView>(os::Rect(40, 144, 60, 30));
    auto chevron = os::make<ZCArrowView>(os::Rect(120, 144, 30, 30), 1);
    window->addSubview(arrow);
    window->addSubview(chevron);

    auto folder = os::make<ZCTabFolderView>(os::Rect(10, 190, 300, 160));
    window->addSubview(folder);
    auto tabs = std::make_shared<Folder>();
    folder->setDataSource(tabs);
    folder->setDelegate(tabs);
    folder->setTabLocation(0);
    folder->setTabAlign(0);
    folder->reload();
    // reload() leaves no tab active, so the first one is activated here for the picture and for
    // the content check at the end.
    folder->handleTap(0);

    auto grid = os::make<ZCColorPickerViewController>();
    std::vector<os::Color> colors;
    // Takes twelve names, indices 4 to 15, so the name list needs at least sixteen entries and
    // each of these must resolve to a colour, because the result is dereferenced at once.
    for (std::size_t i = 4; i < 16; ++i) colors.push_back(*colorForGenericName(genericColorNames()[i]));
    grid->setColors(colors);
    grid->view()->setFrame(os::Rect(97, 380, 126, 63));
    grid->buildButtons();
    window->addSubview(grid->view());

    os::testing::UIDriver driver(window);
    driver.layout();
    // Moves the test clock on after the layout, so that animations started by the setup do not end
    // up half done in the snapshot.
    os::testing::advance(0.5);
    // An EXPECT rather than an ASSERT, so the pixel checks below still run after a mismatch and
    // help to tell which widget changed.
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/widgets/reference/widgets-side-gallery.png"));

    // The picker ends at y = 60 + 44 = 104 and the indicator is 3 points high, so 102.5 is the
    // middle of the strip along the bottom edge. The picker starts at x = 0, so its selection
    // point needs no conversion to window coordinates.
    EXPECT_TRUE(driver.pixelAt({picker->selectionPoint().x, 102.5}).isClose(*ZCNamedColorOrange(), 2.0 / 255));
    // Six dots and five gaps of 7 points span 77 and start at 160 - 38.5 = 121.5. Dot 2 then
    // starts at 149.5 and has its centre at 153; vertically the centre is 114 + 10 = 124.
    EXPECT_TRUE(driver.pixelAt({153, 124}).isClose(os::Color::black(), 0.1));  // the current page's dot
    // Lies 3 points right of and 10 points below the grid's corner at (97, 380).
    EXPECT_TRUE(driver.pixelAt({100, 390}).isClose(os::Color::withRGBA(0, 0, 0.5), 0.25));  // first swatch: dark blue
    // The content area runs from y = 190 + 28 = 218 to 350. Its centred text sits around 284, so a
    // sample at 300 meets the white background instead of a letter.
    EXPECT_TRUE(driver.pixelAt({160, 300}).isClose(os::Color::white(), 0.05));  // the active tab's content
}

}  // namespace
