/*
 * Tests how the component factory turns assemblies into objects: which factory is the default, how
 * long a component lives, which storyboard an idiom uses and how installed assemblies add or
 * replace keys. Scenes registered here build MarkedController objects, whose storyboard name and
 * shared counter tell which scene ran and how often. The fixture resets that counter and the
 * network configuration before each test and removes the scenes after it.
 */
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/ZVInstaller.h"

#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCObjectManagerBuilder.h"
#include "app/shell/assembly/ZVAssembly_iPad.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/base/Exception.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"

namespace {

// A scene controller that remembers which storyboard made it and counts how many were made.
struct MarkedController : os::ViewController {
    explicit MarkedController(std::string s) : storyboard(std::move(s)) { ++made; }
    std::string storyboard;
    // Counts constructions and never goes down, so it shows how many were built, not how many are
    // alive. SetUp sets it back to 0.
    static inline int made = 0;
};

void registerMarked(const std::string& storyboard, const std::string& identifier) {
    // The closure runs long after this call returns, so it captures the storyboard name by value.
    os::Storyboard::registerScene(storyboard, identifier, {.controller = [storyboard]() -> os::Ref<os::ViewController> {
                                      return os::make<MarkedController>(storyboard);
                                  }});
}

class ZCComponentFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MarkedController::made = 0;
        // Any test that builds an object manager builder depends on this, including the one that
        // walks through every key.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", "http://127.0.0.1:1"}}, "Local"));
    }
    void TearDown() override {
        // Scenes are registered for the whole process; a marked Home or Admin left behind would
        // turn up in later tests.
        os::Storyboard::removeAllScenes();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
};

TEST_F(ZCComponentFactoryTest, NoDefaultFactoryUntilOneIsMadeDefault) {
    EXPECT_FALSE(ZCComponentFactory::defaultFactory());
    auto first = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    first->makeDefault();
    EXPECT_EQ(ZCComponentFactory::defaultFactory(), first);
    auto second = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    second->makeDefault();
    // The latest makeDefault wins over the earlier one.
    EXPECT_EQ(ZCComponentFactory::defaultFactory(), second);
    // The kit's base class answers with the same object, so code that knows only the kit also
    // reaches the app's factory.
    EXPECT_EQ(os::kit::ComponentFactory::defaultFactory(), second);
}

TEST_F(ZCComponentFactoryTest, ScopesPerRequestAndSingleton) {
    auto factory = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    // The search screen is built anew per request, while the admin screen and the storyboard are
    // shared within a factory.
    auto a = factory->componentForKey("vehicleSearchViewController");
    auto b = factory->componentForKey("vehicleSearchViewController");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(factory->componentForKey("adminViewController"), factory->componentForKey("adminViewController"));
    EXPECT_EQ(factory->componentForKey("storyboard"), factory->componentForKey("storyboard"));
    // The object-manager builder reads the shared network configuration when it is built.
    auto builder = factory->componentForKey<ZCObjectManagerBuilder>("objectManagerBuilder");
    ASSERT_TRUE(builder);
    // The first builder is still held here, so the second cannot land on the same address and pass
    // for it.
    EXPECT_NE(builder, factory->componentForKey<ZCObjectManagerBuilder>("objectManagerBuilder"));
}

TEST_F(ZCComponentFactoryTest, AdminScreenIsBuiltWhenTheFactoryLoads) {
    // Registered before the factory is used, because the admin scene is looked up as soon as the
    // factory loads.
    registerMarked("iPhone_Flexible", "Admin");
    auto factory = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    // Creating a factory builds nothing yet; the first use loads it.
    EXPECT_EQ(MarkedController::made, 0);
    factory->inject(os::make<os::Object>());  // no definition for the class: only loads
    EXPECT_EQ(MarkedController::made, 1);
    auto admin = factory->componentForKey("adminViewController");
    EXPECT_EQ(admin, factory->componentForKey("adminViewController"));
    // Both requests returned the object made during loading, so the count has not moved.
    EXPECT_EQ(MarkedController::made, 1);
    // A new factory builds its own.
    auto other = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    // An explicit load has the same effect as a first use.
    other->load();
    EXPECT_EQ(MarkedController::made, 2);
    EXPECT_NE(other->componentForKey("adminViewController"), admin);
}

TEST_F(ZCComponentFactoryTest, HomeComesFromTheIdiomsStoryboard) {
    // All three storyboards offer a Home, so a wrong choice shows up as a wrong name and not as a
    // missing scene. Neither idiom should pick "iPhone".
    registerMarked("iPhone_AutoLayout", "Home");
    registerMarked("iPad", "Home");
    registerMarked("iPhone", "Home");
    struct Case {
        os::Ref<ZVAssembly> assembly;
        const char* storyboard;
    };
    const Case cases[] = {{os::make<ZVAssembly_iPhone>(), "iPhone_AutoLayout"}, {os::make<ZVAssembly_iPad>(), "iPad"}};
    for (const auto& c : cases) {
        auto factory = ZCComponentFactory::createWithAssembly(c.assembly);
        auto home = factory->componentForKey<MarkedController>("homeViewController");
        ASSERT_TRUE(home);
        EXPECT_EQ(home->storyboard, c.storyboard);
    }
}

// The phone assembly's components that no screen asks for are placeholders with their title.
TEST_F(ZCComponentFactoryTest, UnaskedComponentsArePlaceholdersWithTheirTitle) {
    auto factory = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    auto dealers = factory->componentForKey<ZVPlaceholderViewController>("vehicleDealerController");
    ASSERT_TRUE(dealers);
    EXPECT_EQ(dealers->title(), "Dealers");
    // Asking for the view makes the controller load it, and the label is looked at only after
    // that.
    dealers->view();
    ASSERT_TRUE(dealers->titleLabel());
    EXPECT_EQ(dealers->titleLabel()->text(), "Dealers");
    // Every key of the phone assembly can be built (the other subsystems' sections stood in for).
    for (const auto& key : factory->keys()) EXPECT_NO_THROW(factory->componentForKey(key)) << key;
}

TEST_F(ZCComponentFactoryTest, ProgrammingErrorsRaise) {
    auto tablet = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPad>());
    // A key that the tablet assembly cannot supply raises an exception; the caller does not get
    // null.
    EXPECT_THROW(tablet->componentForKey("navigationDrawerViewController"), os::Exception);

    // Creating the factory stays outside the try block: the base assembly raises only when the
    // storyboard is asked for.
    auto base = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly>());
    try {
        base->componentForKey("storyboard");
        // Reached only if nothing was thrown. The try block is used because EXPECT_THROW could not
        // go on to check the name and the reason.
        FAIL() << "the base assembly's storyboard must raise";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), os::kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "You must override storyboard in a subclass");
    }
}

// A subsystem's assembly as the installer hands it over: it joins the idiom's assembly, adds keys
// found by key and type, and a key it defines replaces the idiom assembly's own.
class SubsystemAssembly : public os::kit::Assembly {
public:
    // A type of its own, so that a lookup by type can match only this definition.
    struct ZipController : os::Object {};
    void defineComponents() override {
        // Singleton scope is what lets the lookup by type and the lookup by key return one and the
        // same object.
        define<ZipController>("zipController", [](os::kit::ComponentFactory&) { return os::make<ZipController>(); })
            .setScope(os::kit::ComponentScope::Singleton);
        // Has the key of a screen the phone assembly defines itself. The marked controller shows
        // which of the two definitions was used.
        define<os::ViewController>("settingsViewController", [](os::kit::ComponentFactory&) {
            return os::make<MarkedController>("installed");
        });
    }
};

TEST_F(ZCComponentFactoryTest, InstalledAssembliesJoinEveryIdiomAndReplaceItsKeys) {
    std::vector<ZVIdiom> asked;
    // The installer calls this function for each idiom it is asked about, and the list keeps the
    // order of those calls.
    ZVInstaller::shared().addAssembly([&asked](ZVIdiom idiom) -> os::Ref<os::kit::Assembly> {
        asked.push_back(idiom);
        return os::make<SubsystemAssembly>();
    });
    // A subsystem may have nothing for an idiom. Its null is left out of the result, which is why
    // two assemblies are expected below and not three.
    ZVInstaller::shared().addAssembly([](ZVIdiom) -> os::Ref<os::kit::Assembly> { return nullptr; });
    for (ZVIdiom idiom : {ZVIdiom::Phone, ZVIdiom::Tablet}) {
        std::vector<os::Ref<os::kit::Assembly>> assemblies;
        // The idiom's own assembly goes in first and the installed ones after it; in this order
        // the installed settingsViewController is the one that wins.
        if (idiom == ZVIdiom::Phone) assemblies.push_back(os::make<ZVAssembly_iPhone>());
        else assemblies.push_back(os::make<ZVAssembly_iPad>());
        for (auto& assembly : ZVInstaller::shared().assembliesFor(idiom)) assemblies.push_back(assembly);
        ASSERT_EQ(assemblies.size(), 2u);
        auto factory = ZCComponentFactory::createWithAssemblies(assemblies);
        auto zip = factory->componentForType<SubsystemAssembly::ZipController>();
        ASSERT_TRUE(zip);
        EXPECT_EQ(zip, factory->componentForKey("zipController"));
        if (idiom == ZVIdiom::Phone) {
            // Taken just before the request, so the difference counts only the controller that
            // this lookup builds.
            int before = MarkedController::made;
            EXPECT_TRUE(os::cast<MarkedController>(factory->componentForKey("settingsViewController")));
            EXPECT_EQ(MarkedController::made, before + 1);
        }
    }
    // One call per idiom: looking up components later does not ask the installer again.
    EXPECT_EQ(asked, (std::vector<ZVIdiom>{ZVIdiom::Phone, ZVIdiom::Tablet}));
}

}  // namespace
