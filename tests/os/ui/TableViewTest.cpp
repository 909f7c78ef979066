/*
 * Exercises the table view against small data sources whose row counts, heights and headers each
 * test sets. The usual path is to fill the source, attach it and reload, then scroll, select, edit
 * or update the table and compare cells, rects and offsets with hand-computed values. A recorded
 * list of source and delegate calls shows what the table asked for and in which order. One group
 * of tests uses estimated heights, where rows are measured only as they come into view. The last
 * tests lay out cells for separators and accessories.
 */
#include "os/ui/TableView.h"

#include <utility>

#include "ControllerTestSupport.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewController.h"

namespace {

using namespace uitest;
using os::IndexPath;
using os::make;
using os::Rect;
using os::Ref;
using os::TableView;
using os::TableViewCell;

// Puts a table of 320 by 440 points at the window's origin, so ten rows of the default 44 points
// fill it exactly and window and table coordinates agree until it scrolls.
class TableViewTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        source = std::make_shared<ListSource>();
        table = make<TableView>(Rect(0, 0, 320, 440));
        window->addSubview(table);
    }
    // Kept apart from SetUp so that a test can fill in the source first; the reload then reads the
    // finished data. Tests with a source of their own set it on the table directly.
    void attach() {
        table->setDataSource(source);
        table->setDelegate(source);
        table->reloadData();
    }
    std::shared_ptr<ListSource> source;
    Ref<TableView> table;
};

TEST_F(TableViewTest, ContentSizeAddsHeadersRowsAndFootersAndEveryHeightIsAskedOnEachReload) {
    source->rows = {2, 0, 3};
    source->headers = {"First", "", "Third"};  // "" means no header
    // Only section 2 gives a height. The empty optional for the other rows makes the table use its
    // default of 44.
    source->height = [](const IndexPath& p) { return std::optional<double>(p.section == 2 ? 60 : std::optional<double>()); };
    auto header = make<os::View>(Rect(0, 0, 320, 100));
    table->setTableHeaderView(header);
    attach();
    // The table header takes 100, section 0 takes 22 + 88, the empty untitled section 1 takes
    // nothing, and section 2 takes 22 + 180, which makes 412.
    EXPECT_EQ(table->contentSize().height, 100 + 22 + 2 * 44 + 22 + 3 * 60);
    // One height question for each of the 2 + 0 + 3 rows, including any outside the visible area,
    // since no estimate is given.
    EXPECT_EQ(source->calls.size(), 5u);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 1}), Rect(0, 100 + 22 + 88 + 22 + 60, 320, 60));
    // Section 1 has no rows, so this path names no row and the result is the zero rect.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), Rect::zero());
    source->calls.clear();
    table->beginUpdates();  // an empty pair asks again
    table->endUpdates();
    EXPECT_EQ(source->calls.size(), 5u);
}

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrollingReusesThem) {
    source->rows = {30};
    attach();
    EXPECT_EQ(table->visibleCells().size(), 10u);  // 440 / 44
    EXPECT_NE(table->cellForRowAtIndexPath({0, 9}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);
    long made = source->made;
    // The offset 880 is also the largest possible, 30 * 44 - 440, and shows rows 20 to 29. All ten
    // earlier rows leave, which frees just enough cells for the ten that come in.
    table->setContentOffset({0, 44 * 20});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    auto cell = table->cellForRowAtIndexPath({0, 25});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "0.25");
    EXPECT_EQ(source->made, made);  // the rows that left were reused
    EXPECT_EQ(table->indexPathForCell(cell), (IndexPath{0, 25}));
    // A cell that is not in the table has no index path.
    EXPECT_EQ(table->indexPathForCell(make<TableViewCell>()), std::nullopt);
    // The point is at y 930 in content coordinates, and 930 / 44 is a little over 21, so it falls
    // in row 21.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 44 * 20 + 50}), (IndexPath{0, 21}));
}

// Rows guessed at 30 points, 60 when measured.
struct EstimatingSource : ListSource {
    // Answering this method is what makes the table put off the real height question until a row
    // is about to show.
    std::optional<double> tableViewEstimatedHeightForRowAtIndexPath(os::TableView&, const IndexPath&) override {
        return 30.0;
    }
};

// Fixture with 200 rows, each guessed at 30 points but 60 when measured, so every measured row
// adds 30 points to the content. The tests watch where rows appear on screen while the content
// grows.
class EstimatedRowsTest : public TableViewTest {
protected:
    void SetUp() override {
        TableViewTest::SetUp();
        // Replaces the plain source the base fixture made. It has to be filled before attach(),
        // whose reload takes the first measurements.
        source = std::make_shared<EstimatingSource>();
        source->rows = {200};
        source->height = [](const IndexPath&) { return std::optional<double>(60); };
        attach();
    }
    // Where a row's top shows, from the top of the table's viewport.
    double place(long row) { return table->rectForRowAtIndexPath({0, row}).minY() - table->contentOffset().y; }
    // Returns the recorded calls and empties the list, so each use covers only what happened since
    // the previous one.
    std::vector<std::string> asked() { return std::exchange(source->calls, {}); }
};

TEST_F(EstimatedRowsTest, OnlyTheRowsInViewAreMeasuredAndTheTopRowKeepsItsPlaceAsRowsComeIn) {
    // 440 points show rows 0 to 7 once measured; row 8 is never asked.
    EXPECT_EQ(asked().size(), 8u);
    // Eight rows measured at 60 and 192 still guessed at 30 give 480 + 5760 = 6240.
    EXPECT_EQ(table->contentSize().height, 8 * 60 + 192 * 30);
    EXPECT_EQ(table->visibleCells().size(), 8u);
    // A jump into guessed rows: the row at the top stays where the guesses put it.
    table->setContentOffset({0, 480 + 84 * 30});  // row 92
    EXPECT_EQ(place(92), 0);
    // The rows between the two places were jumped over and are not measured, only the eight now in
    // view, from 92 on.
    EXPECT_EQ(asked().size(), 8u);
    // Rows measured coming in above push nothing on screen down: the offset takes their growth.
    table->setContentOffset({0, table->contentOffset().y - 100});
    EXPECT_EQ(place(92), 100);
    // Measuring runs upwards from the row already on screen, and two rows of 60 are enough to fill
    // the 100 points uncovered.
    EXPECT_EQ(asked(), (std::vector<std::string>{"height {0, 91}", "height {0, 90}"}));
    // The cell's frame must move along with the computed rects, or the drawn row would not be
    // where the table says it is.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 92})->frame().minY() - table->contentOffset().y, 100);
    // A reload and a change of width ask again, and keep the row at the top where it was.
    const double top = place(90);
    table->reloadData();
    EXPECT_EQ(place(90), top);
    table->setFrame(Rect(0, 0, 300, 440));
    // The new width takes effect at layout, so it is forced here before the position is read.
    table->layoutIfNeeded();
    EXPECT_EQ(place(90), top);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 90}));
}

TEST_F(EstimatedRowsTest, TheEndStaysAtTheEndAndAScrollToARowPlacesItAtItsHeight) {
    // The bottom as known from the guesses. The last rows grow when they are measured, so both the
    // content height and the offset must rise together for the table to stay at its end.
    table->setContentOffset({0, table->contentSize().height - 440});
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - 440);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 199}).maxY(), table->contentSize().height);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 199})->frame().height(), 60);
    table->scrollToRowAtIndexPath({0, 150}, os::TableViewScrollPosition::Bottom, false);
    // A row aligned to the bottom starts at 380, which counts its measured 60 points. Using the
    // guess of 30 would place it at 410, with half of it cut off.
    EXPECT_EQ(place(150), 440 - 60);
    table->scrollToRowAtIndexPath({0, 40}, os::TableViewScrollPosition::Top, false);
    EXPECT_EQ(place(40), 0);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 41}).height(), 60);
}

TEST_F(TableViewTest, DequeueFormsFromQueuePrototypeOrNothing) {
    struct ProtoCell : TableViewCell {
        using TableViewCell::TableViewCell;
        int awakes = 0, reuses = 0;
        void awakeFromNib() override { ++awakes; }
        void prepareForReuse() override { ++reuses; }
    };
    // Without an index path an identifier that is neither queued nor registered gives null, so the
    // caller must be ready to make a cell.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("None"), nullptr);
    auto made = table->dequeueReusableCellWithIdentifierForIndexPath("None", {0, 0});  // always a cell
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->reuseIdentifier(), "None");

    table->registerPrototypeCell("Proto", [] { return make<ProtoCell>(); });
    auto p = std::dynamic_pointer_cast<ProtoCell>(table->dequeueReusableCellWithIdentifier("Proto"));
    ASSERT_NE(p, nullptr);
    // A prototype is treated like an object decoded from a nib: it is woken once, marked as such
    // and given the identifier it was registered under.
    EXPECT_EQ(p->awakes, 1);
    EXPECT_TRUE(p->isFromNib());
    EXPECT_EQ(p->reuseIdentifier(), "Proto");

    table->registerClassForCellReuseIdentifier([] { return make<ProtoCell>(); }, "Class");
    auto c = std::dynamic_pointer_cast<ProtoCell>(table->dequeueReusableCellWithIdentifier("Class"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->awakes, 0);  // made by its initialiser, not decoded

    os::Nib::registerNib("HeaderNib", [](const Ref<os::Object>&) {
        return std::vector<Ref<os::Object>>{make<os::TableViewHeaderFooterView>()};
    });
    // The nib's first object serves as the header view; the owner passed to the nib's lambda is
    // not needed here.
    table->registerNibForHeaderFooterViewReuseIdentifier(os::Nib::nibWithName("HeaderNib"), "Header");
    auto h = table->dequeueReusableHeaderFooterViewWithIdentifier("Header");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->frame().height(), 22);  // a header's height can be read from a dequeued one
}

TEST_F(TableViewTest, QueuedCellsGetPrepareForReuse) {
    struct Cell : TableViewCell {
        using TableViewCell::TableViewCell;
        int reuses = 0;
        void prepareForReuse() override { ++reuses; }
    };
    struct Source : ListSource {
        Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
            auto cell = t.dequeueReusableCellWithIdentifierForIndexPath("C", p);
            cell->textLabel()->setText(p.description());
            return cell;
        }
    };
    auto s = std::make_shared<Source>();
    s->rows = {40};
    table->registerClassForCellReuseIdentifier([] { return make<Cell>(os::TableViewCellStyle::Default, "C"); }, "C");
    table->setDataSource(s);
    table->reloadData();
    // Row 30 is at the top and rows 30 to 39 fill the view, so none of the first ten rows remains
    // visible.
    table->setContentOffset({0, 44 * 30});
    int reused = 0;
    for (auto& c : table->visibleCells()) reused += std::static_pointer_cast<Cell>(c)->reuses;
    // Each of the ten cells in view went through the queue once, so prepareForReuse ran ten times
    // in total. A newly made cell would add 0 and lower the sum.
    EXPECT_EQ(reused, 10);
}

TEST_F(TableViewTest, SectionsDefaultToOneWithoutTheMethodAndNoDataSourceMeansEmpty) {
    // Implements only the row count and the cell, leaving the number of sections to the default.
    struct OneSection : os::TableViewDataSource {
        long tableViewNumberOfRowsInSection(TableView&, long) override { return 2; }
        Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return make<TableViewCell>();
        }
    };
    auto s = std::make_shared<OneSection>();
    table->setDataSource(s);
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->visibleCells().size(), 2u);
    // Removing the source shows only after a reload; then there are no sections at all, not one
    // empty section.
    table->setDataSource(nullptr);
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(table->contentSize().height, 0);
}

TEST_F(TableViewTest, UpdatesAreCheckedAgainstTheDataSourceCounts) {
    source->rows = {3, 2};
    attach();
    // The data changes first and the table is told afterwards. The table then compares its old
    // count plus the change, 3 + 1, with what the source reports, 4.
    source->rows = {4, 2};
    table->insertRowsAtIndexPaths({{0, 3}});
    EXPECT_TRUE(table->updateConsistencyFailures().empty());
    EXPECT_NE(table->cellForRowAtIndexPath({0, 3}), nullptr);

    // The data source still reports the old count: the fault shows, without a crash.
    table->deleteRowsAtIndexPaths({{1, 0}});
    ASSERT_EQ(table->updateConsistencyFailures().size(), 1u);
    EXPECT_NE(table->updateConsistencyFailures()[0].find("invalid number of rows in section 1"), std::string::npos);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);

    // Failures add up until they are cleared, so the next check starts from an empty list.
    table->clearUpdateConsistencyFailures();
    source->rows = {4};
    // Changes of different kinds inside the pair are checked once, at endUpdates, against the
    // final data: section 0 keeps its 4 rows and section 1 is gone.
    table->beginUpdates();
    table->deleteSections({1});
    table->reloadRowsAtIndexPaths({{0, 0}});
    table->endUpdates();
    EXPECT_TRUE(table->updateConsistencyFailures().empty());
    EXPECT_EQ(table->numberOfSections(), 1);

    source->rows = {4, 1};
    // Inserting at 0 moves the old section of 4 rows to index 1, where the source reports 1 row,
    // so its count no longer fits.
    table->insertSections({0});  // the new section would have to come first with its own count
    EXPECT_EQ(table->updateConsistencyFailures().size(), 1u);
}

TEST_F(TableViewTest, UserSelectionAndSelectionFromCode) {
    source->rows = {5};
    attach();
    os::testing::UIDriver ui(window);
    // The driver selects as a user would, so the delegate is told. Selection is single here, and
    // picking another row clears the one before.
    ASSERT_TRUE(ui.selectRow(table, {0, 1}));
    EXPECT_EQ(source->calls.back(), "didSelect {0, 1} selected");
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    ui.selectRow(table, {0, 2});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    source->calls.clear();
    table->selectRowAtIndexPath(IndexPath{0, 4}, false);  // from code: the delegate hears nothing
    EXPECT_TRUE(source->calls.empty());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4})->isSelected());

    // The delegate's willSelect may name another row: row 3 is picked, but row 0 ends up selected.
    source->redirect = IndexPath{0, 0};
    ui.selectRow(table, {0, 3});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
    source->refuse = true;
    source->calls.clear();
    ui.selectRow(table, {0, 3});
    // A refusal stops the selection after the question, so no didSelect follows.
    EXPECT_EQ(source->calls, (std::vector<std::string>{"willSelect {0, 3}"}));
    // There are only five rows, so the driver reports that it could not select row 9.
    EXPECT_FALSE(ui.selectRow(table, {0, 9}));

    table->reloadData();  // reloading clears the selection
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, MultipleSelectionTapOnASelectedRowDeselectsIt) {
    source->rows = {5};
    table->setAllowsMultipleSelection(true);
    attach();
    os::testing::UIDriver ui(window);
    ui.selectRow(table, {0, 1});
    ui.selectRow(table, {0, 3});
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 2u);
    // With multiple selection a second pick of a row takes it out and leaves the others selected,
    // and the delegate hears didDeselect.
    ui.selectRow(table, {0, 1});
    EXPECT_EQ(source->calls.back(), "didDeselect {0, 1}");
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
}

TEST_F(TableViewTest, ATouchOnARowSelectsItThroughHitTesting) {
    source->rows = {5};
    attach();
    os::testing::UIDriver ui(window);
    // y 98 lies between 88 and 132, the span of row 2. Unlike selectRow, this goes in as a touch
    // at a point, so the right view has to be found first.
    ui.tapAt({100, 44 * 2 + 10});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, ScrollToRowAndSubviewsAddedToTheTableStayInFront) {
    source->rows = {50};
    attach();
    auto overlay = make<os::View>(Rect(0, 0, 50, 50));
    table->addSubview(overlay);
    table->scrollToRowAtIndexPath({0, 30}, os::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 44 * 30);
    // Scrolling brings in cells as new subviews, and they must be placed below the overlay for it
    // to remain the last and so the front one.
    EXPECT_EQ(table->subviews().back(), overlay);
    table->scrollToRowAtIndexPath({0, 49}, os::TableViewScrollPosition::Top, false);
    // Row 49 starts at 2156, but the content ends at 2200, so the offset stops at 2200 - 440 =
    // 1760.
    EXPECT_EQ(table->contentOffset().y, 50 * 44 - 440);  // clamped at the end
}

TEST_F(TableViewTest, StaticTableControllerFallsBackToTheSceneForSectionsItDoesNotOverride) {
    // Answers for section 1 itself and passes the other sections to the base class, which reads
    // the static sections set on the table.
    struct Settings : os::TableViewController {
        using TableViewController::TableViewController;
        long tableViewNumberOfRowsInSection(TableView& t, long s) override {
            return s == 1 ? 1 : TableViewController::tableViewNumberOfRowsInSection(t, s);
        }
        Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
            if (p.section == 1) {
                auto c = make<TableViewCell>();
                c->textLabel()->setText("Overridden");
                return c;
            }
            return TableViewController::tableViewCellForRowAtIndexPath(t, p);
        }
    };
    auto controller = make<Settings>(os::TableViewStyle::Grouped);
    auto cellA = make<TableViewCell>(), cellB = make<TableViewCell>(), cellC = make<TableViewCell>();
    cellA->textLabel()->setText("A");
    // Section 1 is given cellC as well, so the test shows that the override's cell wins over a
    // static one at the same place.
    controller->tableView()->setStaticSections({{.headerTitle = "One", .cells = {cellA, cellB}, .heights = {50, 60}},
                                                {.cells = {cellC}}});
    window->setRootViewController(controller);
    auto t = controller->tableView();
    EXPECT_EQ(t->numberOfRowsInSection(0), 2);
    EXPECT_EQ(t->cellForRowAtIndexPath({0, 0}), cellA);
    // The row height comes from the heights listed beside the static cells, not from the default
    // 44.
    EXPECT_EQ(t->rectForRowAtIndexPath({0, 1}).height(), 60);
    EXPECT_EQ(t->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "Overridden");
}

TEST_F(TableViewTest, HeaderViewsComeFromTheDelegateAndPlainTitlesShowOverEmptySections) {
    // Supplies a view and a height for section 0 only. For section 1 both answers are empty, so
    // the table falls back to the title and the default header height of 22.
    struct Headers : ListSource {
        Ref<os::View> header = make<os::View>(Rect(0, 0, 320, 30));
        std::vector<long> displayed;
        std::optional<double> tableViewHeightForHeaderInSection(TableView&, long s) override {
            return s == 0 ? std::optional<double>(30) : std::nullopt;
        }
        Ref<os::View> tableViewViewForHeaderInSection(TableView&, long s) override { return s == 0 ? header : nullptr; }
        void tableViewWillDisplayHeaderViewForSection(TableView&, os::View&, long s) override { displayed.push_back(s); }
    };
    auto s = std::make_shared<Headers>();
    s->rows = {1, 0};
    s->headers = {"", "Empty"};
    table->setDataSource(s);
    table->setDelegate(s);
    table->reloadData();
    // The delegate's own view is used as it is, placed at the section's top with the height the
    // delegate gave.
    EXPECT_EQ(table->headerViewForSection(0), s->header);
    EXPECT_EQ(s->header->frame(), Rect(0, 0, 320, 30));
    auto titled = std::dynamic_pointer_cast<os::TableViewHeaderFooterView>(table->headerViewForSection(1));
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(titled->textLabel()->text(), "Empty");
    // Section 1 has no rows, yet its title still shows, below the 30 points of the first header
    // and one row of 44.
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 30 + 44, 320, 22));
    // Both headers are in view at once, and the delegate is told about each a single time.
    EXPECT_EQ(s->displayed, (std::vector<long>{0, 1}));
}

TEST_F(TableViewTest, HeadersAreReusedByIdentifierWithPrepareForReuse) {
    struct Header : os::TableViewHeaderFooterView {
        using TableViewHeaderFooterView::TableViewHeaderFooterView;
        int reuses = 0;
        void prepareForReuse() override { ++reuses; }
    };
    struct Source : ListSource {
        std::optional<double> tableViewHeightForHeaderInSection(TableView&, long) override { return 30; }
        Ref<os::View> tableViewViewForHeaderInSection(TableView& t, long) override {
            return t.dequeueReusableHeaderFooterViewWithIdentifier("H");
        }
    };
    auto s = std::make_shared<Source>();
    table->registerClassForHeaderFooterViewReuseIdentifier([] { return make<Header>(); }, "H");
    table->setDataSource(s);
    table->setDelegate(s);
    table->reloadData();
    auto first = std::dynamic_pointer_cast<Header>(table->headerViewForSection(0));
    ASSERT_NE(first, nullptr);
    // The reload returns the shown header to the queue, and the source then dequeues the same
    // object.
    table->reloadData();
    EXPECT_EQ(table->headerViewForSection(0), first);
    // One call in total: none when the header was first made, one when it came back from the
    // queue.
    EXPECT_EQ(first->reuses, 1);
}

TEST_F(TableViewTest, EditingReachesTheCellsAndADeleteCommitsThroughTheDataSource) {
    struct Deleting : ListSource {
        void tableViewCommitEditingStyleForRowAtIndexPath(TableView& t, os::TableViewCellEditingStyle style,
                                                          const IndexPath& p) override {
            if (style != os::TableViewCellEditingStyle::Delete) return;
            // The count must go down before the table is told, because the delete compares its own
            // result with the source's rows.
            rows[p.section] -= 1;
            t.deleteRowsAtIndexPaths({p});
        }
    };
    auto s = std::make_shared<Deleting>();
    s->rows = {3};
    table->setDataSource(s);
    table->reloadData();
    table->setEditing(true);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isEditing());
    // Stands for the user confirming the delete. The table changes no rows by itself; the source's
    // commit method does it.
    table->userCommitEditingStyle(os::TableViewCellEditingStyle::Delete, {0, 1});
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(table->updateConsistencyFailures().empty());

    // A batch's completion waits for the row animation.
    bool done = false;
    // Even a batch with no changes finishes later, not inside the call. The completion writes to a
    // local variable, so time is moved on before that variable goes out of scope.
    table->performBatchUpdates([&] {}, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    os::testing::advance(0.3);
    EXPECT_TRUE(done);
}

TEST_F(TableViewTest, SeparatorsFollowTheTableStyleColourAndInset) {
    source->rows = {2};
    // Set before the cells are made, so they take the table's colour as they come in.
    table->setSeparatorColor(os::Color::fromHex(0x555555));
    attach();
    auto cell = table->cellForRowAtIndexPath({0, 0});
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->separatorView()->isHidden());
    EXPECT_EQ(cell->separatorView()->backgroundColor(), os::Color::fromHex(0x555555));
    // An inset far wider than the row leaves no length to draw, so the separator is hidden.
    cell->setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->separatorView()->isHidden());
    // Set after the cells exist: rows already on screen must pick up the change too.
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    auto other = table->cellForRowAtIndexPath({0, 1});
    other->layoutIfNeeded();
    EXPECT_TRUE(other->separatorView()->isHidden());
}

// The check mark type draws a mark at the row's right end; None, another type or an accessory
// view of the row's own take it away.
TEST_F(TableViewTest, TheCheckmarkAccessoryDrawsAMarkAtTheRightEnd) {
    auto cell = make<TableViewCell>(os::TableViewCellStyle::Default, "Row");
    cell->setFrame(Rect(0, 0, 240, 44));
    // Collects the frames of visible subviews other than the content view and the separator, which
    // leaves just the accessory, whatever kind of view draws it.
    auto marks = [&] {
        std::vector<Rect> frames;
        for (const auto& v : cell->subviews())
            if (v != cell->contentView() && v != cell->separatorView() && !v->isHidden()) frames.push_back(v->frame());
        return frames;
    };
    cell->setAccessoryType(os::TableViewCellAccessoryType::Checkmark);
    cell->layoutIfNeeded();
    // The mark is 18 wide and ends at 225, 15 points short of the right edge. It is centred in the
    // height: (44 - 18) / 2 = 13.
    EXPECT_EQ(marks(), std::vector<Rect>{Rect(207, 13, 18, 18)});
    // The content view gives up the mark's 18 points and the 15 beside it, so text cannot run
    // under the mark.
    EXPECT_EQ(cell->contentView()->frame().size.width, 240 - 33);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    EXPECT_TRUE(marks().empty());
    cell->setAccessoryType(os::TableViewCellAccessoryType::Checkmark);
    auto own = make<os::View>(Rect(0, 0, 10, 10));
    cell->setAccessoryView(own);
    cell->layoutIfNeeded();
    // The row's own view wins over the check mark type still set. It keeps its 10 by 10 size and
    // the same 15 point margin, so x is 215 and y is (44 - 10) / 2 = 17.
    EXPECT_EQ(marks(), std::vector<Rect>{Rect(215, 17, 10, 10)});
    // The view is removed first, since while it is set it would show whatever the type says.
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(os::TableViewCellAccessoryType::None);
    cell->layoutIfNeeded();
    EXPECT_TRUE(marks().empty());
}

}  // namespace
