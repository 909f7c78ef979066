// The tool-tip repository's version rules and the introduction slides: pages, buttons, taps,
// swipes, the timed logo and text, tracking, and presentation at first launch only.
#include <gtest/gtest.h>

#include "app/shell/introduction/ZVIntroductionViewController.h"
#include "app/shell/introduction/ZVToolTipRepository.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Button.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/Label.h"
#include "os/ui/MoviePlayerController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "tests/app/shell/ScreenTestSupport.h"

namespace {

// Makes a bundle with these settings the main one. Its path stays in force after the call, until
// another main bundle path is set.
void useBundle(const os::Dictionary& settings) {
    auto bundle = shelltest::makeBundle(settings);
    os::Bundle::setMainBundlePath(bundle->bundlePath());
}

}  // namespace

TEST(ZVToolTipRepositoryTest, SlidesAndAlertFollowTheStoredVersion) {
    struct Case {
        std::optional<std::string> stored;
        std::string shortVersion, build;
        bool slides, alert;
    } cases[] = {{std::nullopt, "4.2", "315", true, false},
                 {"4.1.300", "4.2", "315", false, true},
                 {"3.9.280", "4.0", "300", true, false},
                 {"4.2.315", "4.2", "315", false, false}};
    // One repository serves all rows while the bundle and the defaults change beneath it, so its
    // answers must follow the current values and not those of an earlier row.
    auto repository = ZVToolTipRepository::sharedInstance();
    for (const auto& c : cases) {
        useBundle(os::Dictionary{{"CFBundleShortVersionString", c.shortVersion}, {"CFBundleVersion", c.build}});
        auto defaults = os::UserDefaults::standardUserDefaults();
        // A row without a stored version removes the key, so that a value left from before cannot
        // decide the result.
        if (c.stored) defaults->setObjectForKey(os::Value(*c.stored), "lastVersionIntroduced");
        else defaults->removeObjectForKey("lastVersionIntroduced");
        // The build number is joined on with a dot: "4.2" and "315" give "4.2.315", the same form
        // as the stored value.
        EXPECT_EQ(repository->formattedAppVersion(), c.shortVersion + "." + c.build);
        EXPECT_EQ(repository->shouldShowWhatIsNewSlides(), c.slides) << c.stored.value_or("none");
        EXPECT_EQ(repository->shouldShowWhatIsNewAlert(), c.alert) << c.stored.value_or("none");
    }
    // A stored value of another kind reads as none.
    os::UserDefaults::standardUserDefaults()->setIntegerForKey(4, "lastVersionIntroduced");
    // The integer 4 is not converted to text. It counts as no version at all, so the slides are
    // due as on a first launch.
    EXPECT_FALSE(repository->lastVersionIntroduced());
    EXPECT_TRUE(repository->shouldShowWhatIsNewSlides());
    // The bundle of the last row is still the main one, so "4.2.315" is what gets stored, and the
    // slides are no longer due.
    repository->updateLastVersionIntroduced();
    EXPECT_EQ(repository->lastVersionIntroduced(), "4.2.315");
    EXPECT_FALSE(repository->shouldShowWhatIsNewSlides());

    EXPECT_FALSE(repository->toolTipsShown());
    // The text "YES" does not count as the flag; the value written by setToolTipsShown() does.
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value("YES"), "ToolTipsShown");
    EXPECT_FALSE(repository->toolTipsShown());
    repository->setToolTipsShown();
    EXPECT_TRUE(repository->toolTipsShown());
    EXPECT_FALSE(repository->shouldShowFacebookSolicitation());
}

// Presents the introduction over a plain host, so a test can see it close when the host no longer
// presents anything.
class ZVIntroductionViewControllerTest : public ShellScreenTest {
protected:
    // With settings, a bundle of those; else the application's own (three slides).
    os::Ref<ZVIntroductionViewController> present(std::optional<os::Dictionary> settings = std::nullopt) {
        // The bundle has to be in place before the factory builds the screen, since the slide list
        // comes from the bundle's settings.
        if (settings) useBundle(*settings);
        makeWindow();
        host = os::make<os::ViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        settle();
        auto intro = os::cast<ZVIntroductionViewController>(
            ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("introductionViewController"));
        EXPECT_TRUE(intro);
        host->presentViewController(intro, true);
        settle();
        return intro;
    }
    // Gives what is visible, not what is hidden: the skip button first, then the start button.
    static std::pair<bool, bool> buttons(const os::Ref<ZVIntroductionViewController>& intro) {
        return {!intro->skipButton()->isHidden(), !intro->startSearchingButton()->isHidden()};
    }
    os::Ref<os::ViewController> host;
};

TEST_F(ZVIntroductionViewControllerTest, ThreeSlidesGiveFourPagesWithTheirButtons) {
    auto intro = present();
    ASSERT_EQ(intro->slideCount(), 4u);
    auto scroll = intro->scrollView();
    // Three slides and the video page make four pages, each 320 wide, so the content is 1280 wide.
    EXPECT_EQ(scroll->contentSize().width, 320 * 4);
    // The first of several pages shows neither button. Skip appears on the middle pages and start
    // on the last.
    EXPECT_EQ(buttons(intro), std::make_pair(false, false));
    EXPECT_EQ(intro->startSearchingButton()->layer()->cornerRadius(), 4);
    EXPECT_EQ(eventLines(), std::vector<std::string>{"other_whats_new_slides:page_enter"});

    // The video page: the player loops the bundled video without controls.
    auto player = intro->videoPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->repeatMode(), os::MovieRepeatMode::One);
    EXPECT_EQ(player->controlStyle(), os::MovieControlStyle::None);
    EXPECT_EQ(player->scalingMode(), os::MovieScalingMode::AspectFill);
    EXPECT_EQ(player->playbackState(), os::MoviePlaybackState::Playing);
    ASSERT_TRUE(player->contentURL());
    EXPECT_NE(player->contentURL()->absoluteString().find("IntroductionBackground.mp4"), std::string::npos);

    // Taps page forward to the last page, where they do nothing.
    std::vector<std::pair<bool, bool>> seen;
    // Three taps go from page 0 to page 3. The fourth shows that the last page stays put, so the
    // final two entries are equal.
    for (int i = 0; i < 4; ++i) {
        ui.tap(scroll);
        settle();
        seen.push_back(buttons(intro));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {false, true}}));
    EXPECT_EQ(intro->currentPage(), 3u);
    // Page 3 begins at 3 * 320 = 960.
    EXPECT_EQ(scroll->contentOffset().x, 960);

    // Swipes round to the nearest page, a half page up.
    for (auto [offset, page] : {std::pair<double, unsigned long>{1.4 * 320, 1}, {1.6 * 320, 2}, {0.5 * 320, 1}, {0, 0}}) {
        // Setting the offset in code involves no real swipe, so the end of the scroll is reported
        // by hand. Offset 448 is 1.4 pages and gives page 1, 512 is 1.6 pages and gives page 2,
        // and 160 is exactly half a page and gives page 1.
        scroll->setContentOffset({offset, 0});
        intro->scrollViewDidEndDecelerating(*scroll);
        EXPECT_EQ(intro->currentPage(), page) << offset;
    }
    // The loop ended at offset 0, so the buttons must be hidden again after going back to the
    // first page.
    EXPECT_EQ(buttons(intro), std::make_pair(false, false));

    // Skip is hidden on page 0, so the test moves to page 1 before tapping it.
    scroll->setContentOffset({320, 0});
    intro->scrollViewDidEndDecelerating(*scroll);
    ui.tap(intro->skipButton());
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(eventLines().back(), "other_whats_new_slides_skip:user_selection");
}

TEST_F(ZVIntroductionViewControllerTest, LogoAndTextAnimateInOnTime) {
    makeWindow();
    // The screen comes straight from the storyboard and becomes the window's root. Nothing is
    // settled before the first checks, so they read the layout before the test moves time on.
    auto intro = os::cast<ZVIntroductionViewController>(
        os::Storyboard::named("iPhone_AutoLayout")->instantiateViewControllerWithIdentifier("IntroductionViewController"));
    ASSERT_TRUE(intro);
    window->setRootViewController(intro);
    window->makeKeyAndVisible();
    auto logo = intro->logoView();
    auto text = intro->textLabel();
    ASSERT_TRUE(logo && text);
    EXPECT_EQ(text->text(), "We're here to make car-shopping a breeze.");
    EXPECT_EQ(text->numberOfLines(), 2);
    EXPECT_EQ(text->bounds().size, os::Size(200, 60));
    auto natural = logo->image()->size();
    // The logo's top edge is at 40, so its centre lies half the image height below that.
    EXPECT_EQ(logo->center().y, 40 + natural.height / 2);
    double textY = text->center().y;
    // The text's centre starts one full image height below the logo's centre. The value is kept to
    // measure the later movement.
    EXPECT_EQ(textY, logo->center().y + natural.height);
    // Each call moves the clock on by t from where it stands, so the calls below reach 0.2, 1.0
    // and 4.0 in total.
    auto at = [](double t) {
        os::testing::advance(t);
        os::testing::runUntilIdle();
    };
    at(0.2);
    EXPECT_EQ(logo->alpha(), 0);
    at(0.8);
    EXPECT_GT(logo->alpha(), 0);
    // The logo has begun to fade in at this point while the text is still invisible, which fixes
    // their order.
    EXPECT_EQ(text->alpha(), 0);
    at(3.0);
    EXPECT_DOUBLE_EQ(logo->alpha(), 1);
    EXPECT_DOUBLE_EQ(text->alpha(), 1);
    // With slides after it, the first page says how to go on, fading in with the text.
    ASSERT_TRUE(intro->hintLabel());
    EXPECT_EQ(intro->hintLabel()->text(), "Tap or swipe to continue");
    EXPECT_DOUBLE_EQ(intro->hintLabel()->alpha(), 1);
    // The text ends 10 points above its starting place.
    EXPECT_NEAR(text->center().y, textY - 10, 0.01);
    // After the animation the logo must be back at the image's own width, with a small tolerance.
    EXPECT_NEAR(logo->bounds().size.width, natural.width, 0.5);
}

TEST_F(ZVIntroductionViewControllerTest, WithoutASlideListTheVideoPageIsAlsoTheLast) {
    // A string where a list belongs counts as no slides, which leaves the video page alone: 0 + 1
    // = 1.
    auto intro = present(os::Dictionary{{"WhatIsNewSlideList", "not a list"}});
    EXPECT_EQ(intro->slideCount(), 1u);
    EXPECT_FALSE(intro->hintLabel());  // nowhere to go on to
    // Page 0 is both first and last here, and the rule for the last page wins, so the start button
    // shows at once.
    EXPECT_EQ(buttons(intro), std::make_pair(false, true));
    ui.tap(intro->startSearchingButton());
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(eventLines().back(), "other_whats_new_slides_final:user_selection");
}
