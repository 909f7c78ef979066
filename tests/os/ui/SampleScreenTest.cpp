// A sample screen driven end to end: a navigation controller over a table with a search field,
// a modal alert on a row tap, a pushed detail screen, and snapshots checked at known pixels.

#include <cstdlib>

#include "ControllerTestSupport.h"
#include "os/gfx/Image.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableViewController.h"
#include "os/ui/TextField.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/testing/SnapshotCheck.h"

namespace {

using namespace uitest;
using os::Color;
using os::IndexPath;
using os::make;
using os::Rect;
using os::Ref;

class Detail : public os::ViewController {
public:
    // The car's name is used twice, as the big label text and as the title the navigation bar
    // shows once this screen is on top.
    explicit Detail(std::string car) : car_(std::move(car)) {}
    void viewDidLoad() override {
        view()->setBackgroundColor(Color::white());
        label = make<os::Label>(Rect(20, 20, 280, 60));
        label->setFont(os::Font::boldSystemFont(40));
        label->setTextColor(Color::red());
        label->setText(car_);
        view()->addSubview(label);
        setTitle(car_);
    }
    // Created in viewDidLoad, so it can only be read once the view has loaded. It is public
    // because the test needs its rectangle to know where to look for red pixels.
    Ref<os::Label> label;

private:
    std::string car_;
};

// Letters only: digits are filtered out as the user types.
class LettersOnly : public os::TextFieldDelegate {
public:
    std::vector<std::string> asked;
    // Logs the question before judging it, so refused keystrokes are in the list too. A
    // replacement containing any digit is turned down as a whole.
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range, const std::string& s) override {
        asked.push_back(std::to_string(range.location) + ":" + s);
        return s.find_first_of("0123456789") == std::string::npos;
    }
};

// Plays two roles: it supplies the table's rows and it answers the alert that a row tap raises.
// The two callbacks are linked through the stored index path.
class Cars : public os::TableViewController, public os::AlertViewDelegate {
public:
    std::vector<std::string> cars{"Coupe", "Sedan", "Wagon", "Roadster", "Van"};
    Ref<os::TextField> search;
    // Held here as well as handed to the field, so the test can read the log through the
    // controller after typing.
    std::shared_ptr<LettersOnly> filter = std::make_shared<LettersOnly>();
    // The row the alert is asking about. It bridges the gap between the tap and the later button
    // press, and stays empty until a first row is tapped.
    std::optional<IndexPath> pending;

    void viewDidLoad() override {
        setTitle("Cars");
        search = make<os::TextField>(Rect(0, 0, 320, 44));
        search->setPlaceholder("Search");
        search->setAccessibilityLabel("Search");
        search->setDelegate(filter);
        tableView()->setTableHeaderView(search);
        tableView()->setSeparatorColor(Color::fromHex(0x555555));
        tableView()->setSeparatorInset({0, 0, 0, 0});
    }
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return static_cast<long>(cars.size()); }
    Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Car");
        // A reused cell may still carry another row's text, so the title is set below on both
        // paths and not only for a new cell.
        if (!cell) cell = make<os::TableViewCell>(os::TableViewCellStyle::Default, "Car");
        cell->textLabel()->setText(cars[p.row]);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        t.deselectRowAtIndexPath(p, true);
        pending = p;
        // The alert receives a pointer to this object's delegate base that shares ownership with
        // the controller itself. shared_from_this needs the controller to be owned by a shared
        // pointer already, which make provides.
        auto me = std::static_pointer_cast<Cars>(shared_from_this());
        auto alert = make<os::AlertView>(cars[p.row], "Open this car?",
                                         std::shared_ptr<os::AlertViewDelegate>(me, static_cast<os::AlertViewDelegate*>(this)),
                                         "Cancel", std::vector<std::string>{"Open"});
        alert->show();
    }
    void alertViewDidDismissWithButtonIndex(os::AlertView& a, long index) override {
        // Button 0 is Cancel here, so Open arrives as a different index and goes on to the push.
        if (index == a.cancelButtonIndex() || !pending) return;
        navigationController()->pushViewControllerAnimated(make<Detail>(cars[pending->row]), true);
    }
};

class SampleScreenTest : public UIFixture {};

// Glyph positions are not known exactly, so one close pixel anywhere in the area is enough. The
// area is given in points and scaled to pixels: at scale 2, points 20 to 80 become pixels 40 to
// 159, the far edge being excluded. The area has to lie inside the image, since no bounds are
// checked here.
bool anyPixelNear(const os::Image& image, const Rect& points, const Color& color) {
    double s = image.scale();
    for (int y = static_cast<int>(points.minY() * s); y < static_cast<int>(points.maxY() * s); ++y)
        for (int x = static_cast<int>(points.minX() * s); x < static_cast<int>(points.maxX() * s); ++x)
            if (image.pixelAt(x, y).isClose(color, 0.1)) return true;
    return false;
}

TEST_F(SampleScreenTest, NavigationTableAlertAndTextFieldDrivenEndToEnd) {
    // Two pixels per point: the 320-point width gives a 640-pixel snapshot, and point positions
    // below are doubled before a pixel is read.
    window->setScreenScale(2);
    auto cars = make<Cars>();
    auto nav = os::NavigationController::withRootViewController(cars);
    window->setRootViewController(nav);
    os::testing::UIDriver ui(window);

    // Typing goes through the field's filter one keystroke at a time.
    auto field = std::dynamic_pointer_cast<os::TextField>(ui.findByLabel("Search"));
    ASSERT_NE(field, nullptr);
    ui.type(field, "Va1n");
    EXPECT_EQ(field->text(), "Van");
    // The refused "1" leaves "Va" in the field, so the following "n" is asked about at position 2
    // again.
    EXPECT_EQ(cars->filter->asked, (std::vector<std::string>{"0:V", "1:a", "2:1", "2:n"}));

    // The table sits under the bar: header field, then rows with #555555 separators.
    auto image = ui.snapshot();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(os::testing::matchesReference(image, "tests/os/ui/reference/sample-list.png"));
    EXPECT_EQ(image->pixelWidth(), 640);
    // 64 points down to the table, 44 for the header field and 44 for the first row make 152
    // points, or 304 pixels. Pixel row 303 is therefore the last one of the first row and holds
    // the separator, while 298 lies just above it on the white cell.
    double firstRowBottom = 64 + 44 + 44;
    EXPECT_TRUE(image->pixelAt(200, static_cast<int>(firstRowBottom * 2) - 1).isClose(Color::fromHex(0x555555), 0.02));
    EXPECT_TRUE(image->pixelAt(200, static_cast<int>(firstRowBottom * 2) - 6).isClose(Color::white(), 0.02));

    // A row tap raises the alert; Open pushes the detail screen.
    ASSERT_TRUE(ui.tapLabel("Wagon"));
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Wagon");
    EXPECT_EQ(ui.alerts()[0].cancelButtonIndex, 0);
    EXPECT_FALSE(cars->tableView()->indexPathForSelectedRow());  // every tapped row is deselected
    EXPECT_TRUE(ui.pressAlertButton("Open"));
    // The push is animated, so it must be completed before asking which controller is visible.
    ui.finishTransitions();
    auto detail = std::dynamic_pointer_cast<Detail>(ui.visibleViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(nav->navigationBar()->title(), "Wagon");
    EXPECT_EQ(ui.navigationStack().size(), 2u);

    // The detail label draws its text in red; its background stays white.
    image = ui.snapshot();
    EXPECT_TRUE(os::testing::matchesReference(image, "tests/os/ui/reference/sample-detail.png"));
    // The label's bounds are in its own coordinates, while snapshot pixels count from the window's
    // corner.
    Rect labelInWindow = detail->label->convertRectToView(detail->label->bounds(), window);
    EXPECT_TRUE(anyPixelNear(*image, labelInWindow, Color::red()));
    // Samples 10 points from the left, outside the label that starts at 20, and 20 points below
    // its lower edge, so no glyph can be hit.
    EXPECT_TRUE(image->pixelAt(10 * 2, static_cast<int>((labelInWindow.maxY() + 20) * 2)).isClose(Color::white(), 0.02));

    // Back returns to the list.
    ASSERT_TRUE(ui.tapLabel("Cars"));
    ui.finishTransitions();
    EXPECT_EQ(ui.visibleViewController(), cars);
}

}  // namespace
