/*
 * Checks the order in which view controllers hear about loading, layout, appearance, presentation,
 * containment, rotation and memory warnings. Recording controllers write each hook, prefixed with
 * their name, into one shared log, so a single comparison covers the order across several
 * controllers. Many tests clear the log after their setup so that it holds only what the action
 * adds. Animated presentations end once the clock has moved by the transition duration, immediate
 * ones end within the call, and one with a custom animator ends when that animator completes it.
 */
#include "os/ui/ViewController.h"

#include "ControllerTestSupport.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TransitioningDelegate.h"
#include "os/ui/View.h"

namespace {

using namespace uitest;
using os::make;
using os::Ref;

class ViewControllerTest : public UIFixture {};

TEST_F(ViewControllerTest, ViewLoadsLazilyOnceAndRootAppearsWithLayoutBeforeDidAppear) {
    auto a = recorder("A", true);
    EXPECT_FALSE(a->isViewLoaded());
    // The first call loads the view and the second returns the loaded one, so the log holds a
    // single viewDidLoad. It is cleared next, and becoming the root must not load the view again.
    a->view();
    a->view();
    EXPECT_EQ(log, (Log{"A.viewDidLoad"}));
    log.clear();
    window->setRootViewController(a);
    EXPECT_EQ(log, (Log{"A.willAppear", "A.willLayout", "A.didLayout", "A.didAppear"}));
    EXPECT_EQ(a->view()->frame(), window->bounds());
    EXPECT_EQ(a->view()->nextResponder(), a);
}

TEST_F(ViewControllerTest, EveryLayoutPassOfTheRootViewRunsTheLayoutHooks) {
    auto a = recorder("A", true);
    window->setRootViewController(a);
    log.clear();
    a->view()->setFrame(os::Rect(0, 0, 320, 400));  // a size change lays out on the next turn
    os::testing::runUntilIdle();
    EXPECT_EQ(log, (Log{"A.willLayout", "A.didLayout"}));
    log.clear();
    a->view()->setNeedsLayout();
    // Asking for layout and then forcing it runs the hooks inside the call, with no turn of the
    // loop, unlike the frame change above.
    a->view()->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"A.willLayout", "A.didLayout"}));
}

// Appearance sequences of the presentations, each from a visible root "A".
struct PresentationCase {
    // It also becomes the last part of the test's name, so it must be unique among the cases and
    // use only characters googletest allows there.
    const char* name;
    os::ModalPresentationStyle style;
    bool animated;
    Log onPresent;
    Log onDismiss;
};

// The base is a plain fixture, so the parameter support is added through WithParamInterface, which
// is what lets TEST_P and GetParam work here.
class PresentationSequence : public ViewControllerTest, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(PresentationSequence, SendsThePlatformOrder) {
    const auto& c = GetParam();
    auto a = recorder("A");
    window->setRootViewController(a);
    log.clear();
    auto m = recorder("M");
    m->setModalPresentationStyle(c.style);
    bool presented = false, dismissed = false;
    ASSERT_TRUE(a->presentViewController(m, c.animated, [&] { presented = true; }));
    if (c.animated) {
        // An animated presentation must not complete before the clock moves; an immediate one has
        // to be complete already when the call returns.
        EXPECT_FALSE(presented);
        os::testing::advance(os::ViewController::kTransitionDuration);
    }
    EXPECT_TRUE(presented);
    EXPECT_EQ(log, c.onPresent);
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    EXPECT_EQ(m->view()->superview(), window);
    log.clear();

    // Asked by the presented controller itself; the presenter stays set until it has finished.
    m->dismissViewControllerAnimated(c.animated, [&] {
        dismissed = true;
        // By the time the completion runs, the link from the presenter is already cleared.
        EXPECT_EQ(a->presentedViewController(), nullptr);
    });
    if (c.animated) {
        EXPECT_EQ(a->presentedViewController(), m);
        EXPECT_FALSE(dismissed);
        os::testing::advance(os::ViewController::kTransitionDuration);
    }
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, c.onDismiss);
    // viewIfLoaded reads the view without loading one. The dismissed controller keeps its view,
    // which has merely left the window.
    EXPECT_EQ(m->viewIfLoaded()->superview(), nullptr);
}

// The lambda turns each case's name into the test's suffix. Both full-screen cases expect the same
// sequences, so animation changes the timing but not the order. Each onPresent list starts with
// M.viewDidLoad because presenting is what first loads the view.
INSTANTIATE_TEST_SUITE_P(
    Styles, PresentationSequence,
    ::testing::Values(
        PresentationCase{"FullScreenAnimated", os::ModalPresentationStyle::FullScreen, true,
                         {"M.viewDidLoad", "A.willDisappear", "M.willAppear", "M.didAppear", "A.didDisappear"},
                         {"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}},
        PresentationCase{"FullScreenImmediate", os::ModalPresentationStyle::FullScreen, false,
                         {"M.viewDidLoad", "A.willDisappear", "M.willAppear", "M.didAppear", "A.didDisappear"},
                         {"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}},
        // The presenter of a custom or over-full-screen presentation hears nothing.
        PresentationCase{"Custom", os::ModalPresentationStyle::Custom, true,
                         {"M.viewDidLoad", "M.willAppear", "M.didAppear"},
                         {"M.willDisappear", "M.didDisappear"}},
        PresentationCase{"OverFullScreen", os::ModalPresentationStyle::OverFullScreen, false,
                         {"M.viewDidLoad", "M.willAppear", "M.didAppear"},
                         {"M.willDisappear", "M.didDisappear"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused presentation returns false, drops its completion and leaves the second controller
// without a presenter. The count of 1 is therefore m1's completion alone.
TEST_F(ViewControllerTest, PresentingWhileAPresentationRunsOrShowsIsRefused) {
    auto a = recorder("A");
    window->setRootViewController(a);
    auto m1 = recorder("M1"), m2 = recorder("M2");
    int completions = 0;
    EXPECT_TRUE(a->presentViewController(m1, true, [&] { ++completions; }));
    EXPECT_FALSE(a->presentViewController(m2, true, [&] { ++completions; }));  // still running
    os::testing::advance(1);
    EXPECT_FALSE(a->presentViewController(m2, false, [&] { ++completions; }));  // showing
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), m1);
    EXPECT_EQ(m2->presentingViewController(), nullptr);
}

TEST_F(ViewControllerTest, DismissalAskedByAChildOfThePresentedContainerClosesTheContainer) {
    auto a = recorder("A");
    window->setRootViewController(a);
    auto inner = recorder("Inner");
    auto nav = os::NavigationController::withRootViewController(inner);
    a->presentViewController(nav, false);
    // The presenter belongs to the navigation controller; the child finds it by looking up through
    // its container.
    ASSERT_EQ(inner->presentingViewController(), a);
    EXPECT_EQ(inner->presentedViewController(), nullptr);
    auto top = recorder("Top");
    inner->presentViewController(top, false);  // from inside the container: the container presents
    EXPECT_EQ(nav->presentedViewController(), top);
    EXPECT_EQ(inner->presentedViewController(), top);
    top->dismissViewControllerAnimated(false);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // With "top" gone, neither the child nor the container presents anything, so the request goes
    // up to the container and closes it.
    inner->dismissViewControllerAnimated(false);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewIfLoaded()->superview(), nullptr);
}

// Stands in for a real animation. It either completes the transition inside animateTransition or
// keeps the context for the test to complete later, depending on completeAtOnce, which must be set
// before the transition starts.
class Animator : public os::AnimatedTransitioning {
public:
    bool completeAtOnce = true;
    // A borrowed pointer, set only when completion is held back. Use it while that transition is
    // still open.
    os::ContextTransitioning* pending = nullptr;
    std::vector<std::string> seen;
    double transitionDuration(os::ContextTransitioning&) override { return 0.3; }
    void animateTransition(os::ContextTransitioning& ctx) override {
        seen.push_back(ctx.viewControllerForKey("from")->className() + "->" + ctx.viewControllerForKey("to")->className() +
                       (ctx.containerView() ? " in container" : ""));
        if (completeAtOnce) ctx.completeTransition(true); else pending = &ctx;
    }
};

// The same animator serves presentation and dismissal, so its list collects both transitions in
// order.
class Dissolve : public os::TransitioningDelegate {
public:
    Ref<Animator> animator = make<Animator>();
    Ref<os::AnimatedTransitioning> animationControllerForPresentedController(const Ref<os::ViewController>&,
                                                                            const Ref<os::ViewController>&,
                                                                            const Ref<os::ViewController>&) override {
        return animator;
    }
    Ref<os::AnimatedTransitioning> animationControllerForDismissedController(const Ref<os::ViewController>&) override {
        return animator;
    }
};

TEST_F(ViewControllerTest, CustomPresentationFinishesWhenTheAnimatorCompletesTheTransition) {
    auto a = recorder("A");
    window->setRootViewController(a);
    log.clear();
    auto delegate = std::make_shared<Dissolve>();
    auto m = recorder("M");
    m->setModalPresentationStyle(os::ModalPresentationStyle::Custom);
    m->setTransitioningDelegate(delegate);
    delegate->animator->completeAtOnce = false;
    bool done = false;
    a->presentViewController(m, true, [&] { done = true; });
    // Far longer than the 0.3 the animator gives as its duration, which shows that this duration
    // does not end the transition.
    os::testing::advance(5);
    EXPECT_FALSE(done);  // no clock: the animator decides
    ASSERT_NE(delegate->animator->pending, nullptr);
    delegate->animator->pending->completeTransition(true);
    EXPECT_TRUE(done);
    delegate->animator->completeAtOnce = true;
    // The animator now completes within the call, so the presented link can be checked straight
    // away without moving the clock.
    m->dismissViewControllerAnimated(true);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(delegate->animator->seen,
              (std::vector<std::string>{"RecordingController->RecordingController in container",
                                        "RecordingController->RecordingController in container"}));
    // The load entries are filtered out. The presenter is missing from the rest because a custom
    // presentation sends it no appearance calls.
    EXPECT_EQ(without(log, "Load"), (Log{"M.willAppear", "M.didAppear", "M.willDisappear", "M.didDisappear"}));
}

// The two halves mirror each other. Adding sends willMove by itself, and the caller must send
// didMove once the view is in place; on removal the caller sends willMove with null, and
// removeFromParentViewController sends the matching didMove. Taking the child's view out of the
// visible parent adds no disappear entries.
TEST_F(ViewControllerTest, ContainmentSendsWillAndDidMoveAndForwardsAppearanceToEmbeddedChildren) {
    auto parent = recorder("P");
    auto child = recorder("C");
    parent->view();
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    window->setRootViewController(parent);
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(log, (Log{"P.viewDidLoad", "C.willMove", "C.viewDidLoad", "C.didMove", "P.willAppear", "C.willAppear",
                        "P.didAppear", "C.didAppear", "C.willMoveNil", "C.didMoveNil"}));
}

TEST_F(ViewControllerTest, RotationAndMemoryWarningsReachTheWholeTree) {
    // Inherits the recording constructors and logs the orientation number, so the expected text
    // shows which orientation each hook was given.
    struct Rotating : RecordingController {
        using RecordingController::RecordingController;
        void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double) override {
            rec("willRotate" + std::to_string(static_cast<int>(o)));
        }
        void didRotateFromInterfaceOrientation(os::InterfaceOrientation o) override {
            rec("didRotate" + std::to_string(static_cast<int>(o)));
        }
        void didReceiveMemoryWarning() override { rec("memory"); }
    };
    auto root = make<Rotating>("R", &log);
    auto child = make<Rotating>("C", &log);
    root->addChildViewController(child);
    auto modal = make<Rotating>("M", &log);
    window->setRootViewController(root);
    root->presentViewController(modal, false);
    log.clear();
    root->rotateTo(os::InterfaceOrientation::PortraitUpsideDown);
    root->sendMemoryWarning();
    EXPECT_EQ(os::ViewController::currentOrientation(), os::InterfaceOrientation::PortraitUpsideDown);
    // The will hook gets the new orientation, 2, and the did hook the old one, 1. All three
    // controllers hear will before the first hears did, in the order root, child, presented
    // controller.
    EXPECT_EQ(log, (Log{"R.willRotate2", "C.willRotate2", "M.willRotate2", "R.didRotate1", "C.didRotate1", "M.didRotate1",
                        "R.memory", "C.memory", "M.memory"}));
    // The orientation is static and would carry over into later tests, so it is put back. The
    // checks above are EXPECTs, which go on after a failure, so this line is still reached.
    os::ViewController::setCurrentOrientation(os::InterfaceOrientation::Portrait);
}

TEST_F(ViewControllerTest, EditButtonTogglesEditing) {
    auto a = recorder("A");
    auto item = a->editButtonItem();
    EXPECT_EQ(item->title(), "Edit");
    item->press();
    EXPECT_TRUE(a->isEditing());
    // The item fetched before the press changes its own title, so a bar that already shows it
    // needs no replacement.
    EXPECT_EQ(item->title(), "Done");
}

}  // namespace
