/*
 * Registers scenes and nibs made by lambdas and checks how they are instantiated, connected and
 * linked by segues. The controllers write what happens to them into the fixture's log, and the
 * tests compare that log to pin the order of calls. Scenes are registered in SetUp, instantiated
 * by identifier, then put in the window, which loads their views and fires the embed segues. Push,
 * popover, modal, unwind and table row segues are run from there, and the last test loads a nib on
 * its own.
 */
#include "os/ui/Storyboard.h"

#include "ControllerTestSupport.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableViewController.h"
#include "os/ui/View.h"

namespace {

using namespace uitest;
using os::IndexPath;
using os::make;
using os::Ref;
using os::SegueKind;
using os::Storyboard;

// The source controller of the segues. It adds to the recorded log what the base does not note:
// the state at awakeFromNib, the sender of a segue, the popover and the unwind action.
class Home : public RecordingController {
public:
    using RecordingController::RecordingController;
    Ref<os::View> container;       // outlet
    Ref<os::Object> helper;        // a plain object of the scene
    std::string sawSender;
    bool helperAtAwake = false;
    void awakeFromNib() override {
        // True only if the scene's objects were connected by now and the view was not yet loaded,
        // so one flag covers both halves of the rule.
        helperAtAwake = helper != nullptr && !isViewLoaded();
        rec("awakeFromNib");
    }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override {
        // The base goes first, so its "prepare" entry stands before "popover" in the log.
        RecordingController::prepareForSegue(segue, sender);
        // The pointer form of any_cast gives null for an empty sender or one of another type,
        // where the other form would throw.
        if (auto p = std::any_cast<std::string>(&sender)) sawSender = *p;
        // Logged only if the popover controller already exists while the segue is being prepared,
        // so the destination's presenter can be set up there.
        if (segue.kind() == SegueKind::Popover && segue.popoverController()) rec("popover");
    }
    // Accepting "back" makes this controller the target when a screen further on unwinds with that
    // action.
    bool canPerformUnwindSegueAction(const std::string& action, os::ViewController&) override { return action == "back"; }
    void unwindSegueAction(const std::string& action, os::StoryboardSegue&) override { rec("unwind:" + action); }
};

class StoryboardTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The scene lambdas outlive this call, so they capture the address of the log. Registering
        // again in each SetUp points them at the log of the test now running.
        Log* l = &log;
        Storyboard::registerScene("Main", "Home", {
            .controller = [l] { return make<Home>("Home", l); },
            .view = [](os::ViewController& c) {
                auto& home = static_cast<Home&>(c);
                auto root = make<os::View>(os::Rect(0, 0, 320, 568));
                // The embed segue below asks for this container, so the view lambda has to set it
                // before that segue fires.
                home.container = make<os::View>(os::Rect(0, 300, 320, 200));
                root->addSubview(home.container);
                c.setView(root);
            },
            .segues = {{.identifier = "Embed", .kind = SegueKind::Embed, .destination = "Child",
                        .container = [](os::ViewController& c) { return static_cast<Home&>(c).container; }},
                       {.identifier = "Detail", .kind = SegueKind::Push, .destination = "Detail"},
                       {.identifier = "Info", .kind = SegueKind::Popover, .destination = "Detail",
                        .popoverContentSize = {231, 88}, .anchorRect = {10, 10, 40, 40}},
                       {.identifier = "Modal", .kind = SegueKind::Modal, .destination = "Detail"}},
            .objects = [](os::ViewController& c) { static_cast<Home&>(c).helper = make<os::Object>(); }});
        Storyboard::registerScene("Main", "Child", {.controller = [l] { return make<RecordingController>("Child", l); }});
        Storyboard::registerScene("Main", "Detail", {.controller = [l] { return make<RecordingController>("Detail", l); }});
    }
    // The cast is unchecked and relies on the "Home" scene's controller lambda making a Home.
    Ref<Home> home() { return std::static_pointer_cast<Home>(Storyboard::named("Main")->instantiateViewControllerWithIdentifier("Home")); }
};

TEST_F(StoryboardTest, MissingStoryboardsAndScenesGiveNothing) {
    EXPECT_EQ(Storyboard::named("Nope"), nullptr);
    EXPECT_EQ(Storyboard::named("Main")->instantiateViewControllerWithIdentifier("Nope"), nullptr);
    // No initial scene has been named yet, so there is nothing to make; the same call succeeds
    // once setInitialScene has run.
    EXPECT_EQ(Storyboard::named("Main")->instantiateInitialViewController(), nullptr);
    Storyboard::setInitialScene("Main", "Detail");
    EXPECT_NE(Storyboard::named("Main")->instantiateInitialViewController(), nullptr);
}

TEST_F(StoryboardTest, ObjectsAreConnectedBeforeAwakeFromNibAndEmbedSeguesFireBeforeViewDidLoad) {
    auto h = home();
    EXPECT_TRUE(h->helperAtAwake);
    // Instantiating makes and wakes the controller but leaves its view unloaded. Setting it as the
    // window's root is what loads the view and fires the embed segue.
    EXPECT_FALSE(h->isViewLoaded());
    EXPECT_EQ(h->storyboard()->name(), "Main");
    window->setRootViewController(h);
    // The destination exists (made and awake) before prepareForSegue; its view loads after.
    EXPECT_EQ(log, (Log{"Home.awakeFromNib", "Child.awakeFromNib", "Home.prepare:Embed:unloaded", "Child.willMove",
                        "Child.viewDidLoad", "Child.didMove", "Home.viewDidLoad", "Home.willAppear", "Child.willAppear",
                        "Home.didAppear", "Child.didAppear"}));
    ASSERT_EQ(h->childViewControllers().size(), 1u);
    EXPECT_EQ(h->childViewControllers()[0]->view()->superview(), h->container);
    // The child's view fills its container, so its frame is the container's bounds, 0, 0, 320,
    // 200, and not the container's frame at y 300.
    EXPECT_EQ(h->childViewControllers()[0]->view()->frame(), h->container->bounds());
}

TEST_F(StoryboardTest, PushSeguePreparesTheUnloadedDestinationWithTheSenderThenPushes) {
    auto h = home();
    auto nav = os::NavigationController::withRootViewController(h);
    window->setRootViewController(nav);
    log.clear();
    h->performSegueWithIdentifier("Detail", std::string("from a label"));
    EXPECT_EQ(h->sawSender, "from a label");
    // Entry 0 belongs to the destination, which is made and woken before the source is asked to
    // prepare, as in the embed test.
    EXPECT_EQ(log.at(1), "Home.prepare:Detail:unloaded");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // An identifier the scene does not have leaves the stack as it is.
    h->performSegueWithIdentifier("Unknown");
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // Unwinding from the pushed screen reaches the home screen, which pops back to itself.
    auto detail = nav->topViewController();
    // Lets the push finish, so that the unwind starts from a settled stack.
    os::testing::advance(1);
    detail->unwindWithAction("back");
    EXPECT_NE(std::find(log.begin(), log.end(), "Home.unwind:back"), log.end());
    EXPECT_EQ(nav->topViewController(), h);
}

TEST_F(StoryboardTest, PopoverAndModalSegues) {
    auto h = home();
    window->setRootViewController(h);
    log.clear();
    h->performSegueWithIdentifier("Info");
    // The destination's own entries are dropped, leaving the source's view of the order: prepare
    // first, with the popover controller already there.
    EXPECT_EQ(without(log, "Detail"), (Log{"Home.prepare:Info:unloaded", "Home.popover"}));
    auto popovers = os::PopoverController::visiblePopovers();
    ASSERT_EQ(popovers.size(), 1u);
    EXPECT_EQ(popovers[0]->popoverContentSize(), (os::Size{231, 88}));
    // Under the anchor, the arrow up at its top and the content below the arrow.
    EXPECT_EQ(popovers[0]->containerView()->frame().minY(), 50);
    EXPECT_EQ(popovers[0]->contentViewController()->view()->frame().minY(), 13 + 1 + 6);
    // Closed without animation so that the modal segue starts with no popover on screen.
    popovers[0]->dismissPopoverAnimated(false);

    h->performSegueWithIdentifier("Modal");
    os::testing::advance(1);
    ASSERT_NE(h->presentedViewController(), nullptr);
}

// A table controller that logs the selection as it stands when the segue is prepared, and whether
// the sender was a cell. That makes the order of selecting, preparing and didSelect readable from
// the log.
class Listing : public os::TableViewController {
public:
    explicit Listing(Log* log) : log_(log) {}
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return 3; }
    Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifierForIndexPath("Row", p);
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override {
        auto selected = tableView()->indexPathForSelectedRow();
        log_->push_back("prepare " + segue.identifier() + " selected " + (selected ? selected->description() : "none") +
                        (os::senderAs<os::TableViewCell>(sender) ? " from cell" : ""));
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView& t, const IndexPath& p) override {
        log_->push_back("didSelect " + p.description());
        // Clearing the selection here gives the order away: a prepare that came after this would
        // log "none" in place of the row.
        t.deselectRowAtIndexPath(p, true);
    }
    Log* log_;
};

TEST_F(StoryboardTest, ARowSegueSelectsThenPreparesThenDidSelect) {
    Log* l = &log;
    Storyboard::registerScene("Main", "Listing", {
        .controller = [l] { return make<Listing>(l); },
        .view = [](os::ViewController& c) {
            auto table = make<os::TableView>(os::Rect(0, 0, 320, 568));
            table->registerPrototypeCell("Row", [] {
                auto cell = make<os::TableViewCell>();
                // The segue belongs to the prototype cell, so each row made from it performs
                // "ShowRow" when selected.
                cell->setSelectionSegue("ShowRow");
                return cell;
            });
            static_cast<Listing&>(c).setTableView(table);
        },
        .segues = {{.identifier = "ShowRow", .kind = SegueKind::Push, .destination = "Detail"}}});
    auto listing = Storyboard::named("Main")->instantiateViewControllerWithIdentifier("Listing");
    auto nav = os::NavigationController::withRootViewController(listing);
    window->setRootViewController(nav);
    log.clear();
    os::testing::UIDriver ui(window);
    ASSERT_TRUE(ui.tapLabel("Row 1"));
    EXPECT_EQ(without(log, "Detail."), (Log{"prepare ShowRow selected {0, 1} from cell", "didSelect {0, 1}"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(StoryboardTest, NibsFillTheOwnersOutletsAndAwakeTheirViews) {
    struct Owner : os::Object {
        // Weak, because the label is owned by its superview. It can be locked below only while the
        // loaded objects are still held.
        os::Weak<os::Label> title;
    };
    struct Awaking : os::View {
        using os::View::View;
        bool awoke = false;
        void awakeFromNib() override { awoke = true; }
    };
    os::Nib::registerNib("Card", [](const Ref<os::Object>& owner) {
        auto root = make<Awaking>(os::Rect(0, 0, 100, 40));
        auto label = make<os::Label>(os::Rect(0, 0, 100, 20));
        root->addSubview(label);
        // The cast gives null for a missing owner or one of another class, so the same nib can
        // also load without filling an outlet.
        if (auto o = std::dynamic_pointer_cast<Owner>(owner)) o->title = label;
        // Only top-level objects are returned, in this order. The label is reached through root,
        // which is why two objects are expected.
        return std::vector<Ref<os::Object>>{root, make<os::Object>()};
    });
    auto owner = make<Owner>();
    auto nib = os::Nib::nibWithName("Card");
    ASSERT_NE(nib, nullptr);
    auto objects = nib->instantiateWithOwner(owner);
    ASSERT_EQ(objects.size(), 2u);
    auto root = std::dynamic_pointer_cast<Awaking>(objects[0]);
    EXPECT_TRUE(root->awoke);
    EXPECT_TRUE(root->isFromNib());
    EXPECT_NE(owner->title.lock(), nullptr);
    EXPECT_NE(nib->instantiateFirst<Awaking>(), root);  // every load makes new objects
    EXPECT_EQ(os::Nib::nibWithName("Missing"), nullptr);
}

}  // namespace
