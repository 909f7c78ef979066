/*
 * Tests a factory that builds objects from the keyed definitions of an assembly. A definition
 * holds a builder and may add a scope and property injectors; builders and injectors ask the
 * factory for what they need, so one lookup can set off others. Static counters and a global
 * address show when and how often something is built. Later tests cover lookup by type, injection
 * into existing objects, circular definitions and the default factory.
 */
#include "kits/injection/ComponentFactory.h"

#include <gtest/gtest.h>

#include "os/base/Singleton.h"

namespace {

using namespace os::kit;

struct Configuration : os::Object {
    std::string baseUrl;
};
struct Storyboard : os::Object {
    // Counted in the constructor, so a second storyboard shows up even if no test ever holds it.
    explicit Storyboard(std::string n) : name(std::move(n)) { ++opened; }
    std::string name;
    static inline int opened = 0;
};
// The storyboard and the identifier come through the constructor, while the configuration stays
// null until an injector sets it.
struct Screen : os::Object {
    Screen(os::Ref<Storyboard> s, std::string id) : storyboard(std::move(s)), identifier(std::move(id)) {}
    os::Ref<Storyboard> storyboard;
    std::string identifier;
    os::Ref<Configuration> configuration;
};
struct AdminScreen : Screen {
    using Screen::Screen;
    // Raised by the builder in the assembly rather than by a constructor, so it counts builder
    // runs.
    static inline int built = 0;
};
struct ZipController : os::Object {};
// Has one injected property and no constructor arguments, which lets a test make one by hand and
// have the factory fill it in.
struct Delegate : os::Object {
    os::Ref<Configuration> configuration;
};

// Read when a component is built, not when the assembly loads.
std::string gBaseUrl = "http://first";

// Mixes both scopes: a definition without setScope gives a new object at each request, a singleton
// is kept. Since the configuration is made per request, the admin screen and a delegate get
// separate ones.
class BaseAssembly : public Assembly {
public:
    void defineComponents() override {
        define<Storyboard>("flexibleStoryboard", [](ComponentFactory&) { return os::make<Storyboard>("Flexible"); })
            .setScope(ComponentScope::Singleton);
        define<Configuration>("configuration", [](ComponentFactory&) {
            auto c = os::make<Configuration>();
            c->baseUrl = gBaseUrl;
            return c;
        });
        // The storyboard is needed to construct the screen and so is fetched in the builder; the
        // configuration is set afterwards on the finished object.
        define<AdminScreen>("adminViewController",
                            [](ComponentFactory& f) {
                                ++AdminScreen::built;
                                return os::make<AdminScreen>(f.componentForKey<Storyboard>("flexibleStoryboard"), "Admin");
                            })
            .setScope(ComponentScope::Singleton)
            .injectProperty<AdminScreen>("configuration", [](AdminScreen& s, ComponentFactory& f) {
                s.configuration = f.componentForKey<Configuration>("configuration");
            });
        define<Screen>("homeViewController", [](ComponentFactory& f) {
            return os::make<Screen>(f.componentForKey<Storyboard>("flexibleStoryboard"), "Home");
        });
        define<ZipController>("zipController", [](ComponentFactory&) { return os::make<ZipController>(); })
            .setScope(ComponentScope::Singleton);
        define<Delegate>("delegate", [](ComponentFactory&) { return os::make<Delegate>(); })
            .injectProperty<Delegate>("configuration", [](Delegate& d, ComponentFactory& f) {
                d.configuration = f.componentForKey<Configuration>("configuration");
            });
    }
};

class PhoneAssembly : public BaseAssembly {
public:
    void defineComponents() override {
        // Has to come first: the later definition of a key replaces the earlier one, so with the
        // order turned round the base class would win back homeViewController.
        BaseAssembly::defineComponents();
        define<Storyboard>("autoLayoutStoryboard", [](ComponentFactory&) { return os::make<Storyboard>("AutoLayout"); })
            .setScope(ComponentScope::Singleton);
        define<Screen>("homeViewController", [](ComponentFactory& f) {
            return os::make<Screen>(f.componentForKey<Storyboard>("autoLayoutStoryboard"), "Home");
        });
    }
};

// The counters and the address are static and outlive a single test, so each test starts by
// setting them back.
class ComponentFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Storyboard::opened = 0;
        AdminScreen::built = 0;
        gBaseUrl = "http://first";
    }
};

TEST_F(ComponentFactoryTest, SingletonsAreBuiltWhenTheFactoryLoads) {
    auto factory = os::make<ComponentFactory>(os::make<PhoneAssembly>());
    // Making the factory builds nothing yet; load() does.
    EXPECT_EQ(AdminScreen::built, 0);
    factory->load();
    EXPECT_EQ(AdminScreen::built, 1);
    // The admin screen asks for the flexible storyboard during loading too and gets the shared
    // one, so the count is two and not three.
    EXPECT_EQ(Storyboard::opened, 2);  // each storyboard opened once

    auto admin = factory->componentForKey<AdminScreen>("adminViewController");
    EXPECT_EQ(admin, factory->componentForKey<AdminScreen>("adminViewController"));
    EXPECT_EQ(AdminScreen::built, 1);
    ASSERT_TRUE(admin->configuration);
    EXPECT_EQ(admin->configuration->baseUrl, "http://first");

    auto a = factory->componentForKey<Screen>("homeViewController");
    auto b = factory->componentForKey<Screen>("homeViewController");
    EXPECT_NE(a, b);  // per request
    EXPECT_EQ(a->storyboard->name, "AutoLayout");  // the subclass's definition
    // The two screens differ but share their storyboard, because the scope belongs to each
    // definition and is not passed on to whatever uses it.
    EXPECT_EQ(a->storyboard, b->storyboard);
    // Keys keep the order of definition, and the base class defines this one first.
    EXPECT_EQ(factory->keys().front(), "flexibleStoryboard");
}

TEST_F(ComponentFactoryTest, ValuesAreReadWhenTheComponentIsBuilt) {
    auto factory = os::make<ComponentFactory>(os::make<BaseAssembly>());
    factory->load();
    // Changed after loading on purpose: the configuration is no singleton, so the next request
    // runs its builder again and sees the new value.
    gBaseUrl = "http://second";
    EXPECT_EQ(factory->componentForKey<Configuration>("configuration")->baseUrl, "http://second");
}

TEST_F(ComponentFactoryTest, ByTypeInjectAndUnknownKeys) {
    auto factory = os::make<ComponentFactory>(os::make<BaseAssembly>());
    // No load() here: a singleton asked for early is built on demand, and the lookup by key below
    // returns the same object.
    auto zip = factory->componentForType<ZipController>();
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip, factory->componentForKey("zipController"));
    EXPECT_NE(factory->componentForType<Delegate>(), factory->componentForType<Delegate>());  // per request
    // Every component derives from this class, yet none is returned, so a definition matches by
    // its exact class and not by a base class.
    EXPECT_EQ(factory->componentForType<os::Object>(), nullptr);  // no definition of that class

    auto delegate = os::make<Delegate>();
    // The definition is found by the object's class and its injectors are run on the object passed
    // in.
    factory->inject(delegate);
    ASSERT_TRUE(delegate->configuration);
    // The builder of this class would set the address, so the unchanged text shows that inject()
    // does not run builders.
    auto stranger = os::make<Configuration>();
    stranger->baseUrl = "unchanged";
    factory->inject(stranger);  // its definition has no properties
    EXPECT_EQ(stranger->baseUrl, "unchanged");
    // Null must be accepted without raising, or the test would end here.
    factory->inject(nullptr);

    try {
        factory->componentForKey("navigationDrawerViewController");
        FAIL() << "an unknown key must raise";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), os::kInvalidArgumentException);
    }
}

TEST_F(ComponentFactoryTest, SeveralComponentsOfOneClassAreAmbiguousByType) {
    auto factory = os::make<ComponentFactory>(os::make<PhoneAssembly>());
    // This assembly defines two storyboards, flexible and auto layout, so the type alone cannot
    // decide and the lookup raises instead of picking one.
    EXPECT_THROW(factory->componentForType<Storyboard>(), os::Exception);
}

class CircularAssembly : public Assembly {
public:
    void defineComponents() override {
        // Each of these two builders asks for the other before it makes its own object, so there
        // is nothing yet that could be handed out to break the circle.
        define<Screen>("a", [](ComponentFactory& f) { f.componentForKey("b"); return os::make<Screen>(nullptr, "a"); });
        define<Screen>("b", [](ComponentFactory& f) { f.componentForKey("a"); return os::make<Screen>(nullptr, "b"); });
        // Singletons that refer to each other through properties are fine.
        define<Delegate>("c", [](ComponentFactory&) { return os::make<Delegate>(); })
            .setScope(ComponentScope::Singleton)
            .injectProperty<Delegate>("peer", [](Delegate&, ComponentFactory& f) { f.componentForKey("d"); });
        // An object exists before its properties are set, so the request for c made while d is
        // being completed can be met with the c already built.
        define<Delegate>("d", [](ComponentFactory&) { return os::make<Delegate>(); })
            .setScope(ComponentScope::Singleton)
            .injectProperty<Delegate>("peer", [](Delegate&, ComponentFactory& f) { f.componentForKey("c"); });
        // A per-request component whose property needs another instance of itself never ends.
        define<Delegate>("e", [](ComponentFactory&) { return os::make<Delegate>(); })
            .injectProperty<Delegate>("next", [](Delegate&, ComponentFactory& f) { f.componentForKey("e"); });
    }
};

TEST_F(ComponentFactoryTest, CircularDefinitionsRaiseInsteadOfOverflowingTheStack) {
    auto factory = os::make<ComponentFactory>(os::make<CircularAssembly>());
    // Gets through despite the circles, because a, b and e are not singletons and are left alone
    // until asked for.
    factory->load();
    try {
        factory->componentForKey("a");
        FAIL() << "a circular definition must raise";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), os::kInternalInconsistencyException);
        // The reason lists the keys in the order of the requests and ends with the repeated one,
        // which shows where the circle closes.
        EXPECT_NE(e.reason().find("a -> b -> a"), std::string::npos) << e.reason();
    }
    EXPECT_THROW(factory->componentForKey("e"), os::Exception);
    EXPECT_TRUE(factory->componentForKey("c"));  // the factory still works after a failure
}

TEST_F(ComponentFactoryTest, DefaultFactoryIsReplacedSilentlyAndReset) {
    // Holds only if no earlier test has left a default factory behind.
    EXPECT_EQ(ComponentFactory::defaultFactory(), nullptr);
    auto first = os::make<ComponentFactory>(os::make<BaseAssembly>());
    first->makeDefault();
    auto second = os::make<ComponentFactory>(os::make<PhoneAssembly>());
    second->makeDefault();
    EXPECT_EQ(ComponentFactory::defaultFactory(), second);
    // The default factory counts among the singletons, so the general reset clears it as well.
    os::resetAllSingletons();
    EXPECT_EQ(ComponentFactory::defaultFactory(), nullptr);
}

}  // namespace
