/*
 * Checks the base object: equality, hashing, class names, weak references and the observation of
 * keys. Small model classes announce a change by bracketing the assignment with
 * willChangeValueForKey and didChangeValueForKey, and didChangeValueForKey notifies the observers
 * of that key and of keys that depend on it. A dotted path is followed from object to object
 * through valueForKey, so a setter that replaces a link must also move the observation to the new
 * child. Observers are identified by address, and the tests use the address of their own counter
 * for this.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace app::detail {
// These types live in a nested namespace so that the className test has qualifiers to strip.
class ZCWidget : public os::Object {};
template <class T> class Box : public os::Object {};
}  // namespace app::detail

namespace {

using os::Object;
using os::Ref;
using os::Value;

// Equal by a field, as value-like model objects are.
class Point : public Object {
public:
    Point(int x, int y) : x_(x), y_(y) {}
    bool isEqual(const Object& other) const override {
        // The cast gives null for an object of another class, which makes the two unequal instead
        // of failing.
        auto p = dynamic_cast<const Point*>(&other);
        return p && p->x_ == x_ && p->y_ == y_;
    }
    // Built from the same fields as isEqual, so equal points have equal hashes. Adding a field to
    // one and not the other would break lookups by hash. Order counts: (1, 2) feeds 33 to the hash
    // and (2, 1) feeds 64.
    std::size_t hash() const override { return std::hash<int>{}(x_ * 31 + y_); }

private:
    int x_, y_;
};

// The static isEqual accepts null on either side: two nulls are equal, null and an object are not.
// Plain objects compare by identity, while Point supplies its own rule, which Value then follows
// for both equality and hash.
TEST(Object, IdentityAndEquality) {
    auto a = os::make<Object>();
    auto b = os::make<Object>();
    EXPECT_TRUE(Object::isEqual(a, a));
    EXPECT_FALSE(Object::isEqual(a, b));
    EXPECT_TRUE(Object::isEqual(nullptr, nullptr));
    EXPECT_FALSE(Object::isEqual(a, nullptr));
    EXPECT_FALSE(Object::isEqual(nullptr, a));

    Ref<Object> p1 = os::make<Point>(1, 2), p2 = os::make<Point>(1, 2), p3 = os::make<Point>(2, 1);
    EXPECT_TRUE(Object::isEqual(p1, p2));
    EXPECT_NE(p1.get(), p2.get());
    EXPECT_EQ(p1->hash(), p2->hash());
    EXPECT_FALSE(Object::isEqual(p1, p3));
    EXPECT_EQ(Value(p1), Value(p2));
    EXPECT_EQ(Value(p1).hash(), Value(p2).hash());
}

TEST(Object, ClassNameAndDescription) {
    auto w = os::make<app::detail::ZCWidget>();
    EXPECT_EQ(w->className(), "ZCWidget");
    EXPECT_EQ(os::make<Object>()->className(), "Object");
    // The namespace is stripped from the class itself but kept in the template argument, so the
    // name cannot simply be cut at the last "::".
    EXPECT_EQ(os::make<app::detail::Box<app::detail::ZCWidget>>()->className(), "Box<app::detail::ZCWidget>");
    const std::string d = w->description();
    EXPECT_EQ(d.rfind("<ZCWidget: 0x", 0), 0u) << d;
    EXPECT_EQ(d.back(), '>');
    EXPECT_EQ(Value(Ref<Object>(w)).description(), d);
    EXPECT_TRUE(os::isKindOf<Object>(Ref<Object>(w)));
    EXPECT_FALSE(os::isKindOf<Point>(Ref<Object>(w)));
    EXPECT_EQ(os::cast<app::detail::ZCWidget>(Ref<Object>(w)), w);
}

TEST(Object, WeakReferencesReadNullOnceReleased) {
    auto strong = os::make<Object>();
    os::Weak<Object> weak = strong;
    EXPECT_EQ(weak.lock(), strong);
    strong.reset();
    EXPECT_EQ(weak.lock(), nullptr);  // at once, not later
}

// A model object with observable properties, set the way project setters do it.
class Environment : public Object {
public:
    std::string name() const { return name_; }
    // The assignment has to sit between the two calls: observers run from didChangeValueForKey and
    // read the new value there.
    void setName(std::string n) {
        willChangeValueForKey("name");
        name_ = std::move(n);
        didChangeValueForKey("name");
    }
    // A key path needs this to get from one object to the next; an unknown key yields an empty
    // Value.
    Value valueForKey(const std::string& key) const override {
        if (key == "name") return Value(name_);
        return {};
    }

private:
    std::string name_;
};

class Configuration : public Object {
public:
    void setSelectedEnvironment(std::string e) {
        willChangeValueForKey("selectedEnvironment");
        selected_ = std::move(e);
        didChangeValueForKey("selectedEnvironment");
    }
    std::string baseUrl() const { return "https://" + selected_; }
    void setEnvironment(Ref<Environment> e) {
        willChangeValueForKey("environment");
        environment_ = std::move(e);
        didChangeValueForKey("environment");
    }
    // Names the keys whose change also changes the given key. Dependencies chain:
    // selectedEnvironment affects baseUrl, which affects summary, so setting the environment
    // notifies observers of all three. A new derived property must be listed here, or its
    // observers miss changes.
    std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const override {
        if (key == "baseUrl") return {"selectedEnvironment", "baseUrlForEnvironment"};
        if (key == "summary") return {"baseUrl"};  // depends on a dependent key
        return {};
    }
    Value valueForKey(const std::string& key) const override {
        // Returns the child object itself, which lets a path such as
        // configuration.environment.name go on into it.
        if (key == "environment") return Value(environment_);
        if (key == "baseUrl") return Value(baseUrl());
        return {};
    }

private:
    std::string selected_;
    Ref<Environment> environment_;
};

// The root of the key path tests; replacing or clearing its configuration swaps the child that a
// path runs through.
class Builder : public Object {
public:
    void setConfiguration(Ref<Configuration> c) {
        willChangeValueForKey("configuration");
        configuration_ = std::move(c);
        didChangeValueForKey("configuration");
    }
    Value valueForKey(const std::string& key) const override {
        if (key == "configuration") return Value(configuration_);
        return {};
    }

private:
    Ref<Configuration> configuration_;
};

TEST(Observation, DirectAndDependentKeys) {
    auto config = os::make<Configuration>();
    std::vector<std::string> seen;
    int token = 0;
    config->addObserver(&token, "baseUrl", [&](const std::string& path, Object& o) {
        // The callback gets the object it was registered on, even though the key that was set is a
        // different one.
        EXPECT_EQ(&o, config.get());
        seen.push_back(path + "=" + o.valueForKey("baseUrl").stringValue());  // the change is already made
    });
    config->addObserver(&token, "summary", [&](const std::string& path, Object&) { seen.push_back(path); });
    config->addObserver(&token, "selectedEnvironment", [&](const std::string& path, Object&) { seen.push_back(path); });
    config->setSelectedEnvironment("qa");
    config->setSelectedEnvironment("qa");  // an equal value still notifies
    // No property has this name; the key exists just as a dependency of baseUrl, so announcing it
    // by hand is enough to notify baseUrl and summary, but not selectedEnvironment.
    config->didChangeValueForKey("baseUrlForEnvironment");
    config->didChangeValueForKey("unrelated");
    // The two setter calls give three entries each, in registration order, the manual announcement
    // gives two and the unrelated key none: 8 in total.
    EXPECT_EQ(seen, (std::vector<std::string>{"baseUrl=https://qa", "summary", "selectedEnvironment",
                                              "baseUrl=https://qa", "summary", "selectedEnvironment",
                                              "baseUrl=https://qa", "summary"}));
}

TEST(Observation, InitialOptionCallsOnceAtRegistration) {
    auto config = os::make<Configuration>();
    int calls = 0;
    // The true flag asks for a call at registration, before any change, so one later change brings
    // the count to 2.
    config->addObserver(&calls, "selectedEnvironment", Object::ObservationOptions{true},
                        [&](const std::string&, Object&) { ++calls; });
    EXPECT_EQ(calls, 1);
    config->setSelectedEnvironment("x");
    EXPECT_EQ(calls, 2);
}

// The observer sits on the builder but depends on whichever configuration it currently holds. The
// count moves when the held child changes and when the child itself is replaced, and stays put for
// a child that has been let go.
TEST(Observation, KeyPathChainFollowsTheFirstKey) {
    auto builder = os::make<Builder>();
    auto first = os::make<Configuration>();
    auto second = os::make<Configuration>();
    builder->setConfiguration(first);
    int calls = 0;
    builder->addObserver(&calls, "configuration.baseUrl", [&](const std::string& path, Object& o) {
        EXPECT_EQ(path, "configuration.baseUrl");
        EXPECT_EQ(&o, builder.get());
        ++calls;
    });
    first->setSelectedEnvironment("a");  // through the dependent key on the child
    EXPECT_EQ(calls, 1);
    builder->setConfiguration(second);  // the first key changed
    EXPECT_EQ(calls, 2);
    first->setSelectedEnvironment("b");  // detached from the old child
    EXPECT_EQ(calls, 2);
    // The silence above could also come from a filter in the callback path; this shows that the
    // registration on the old child is really gone.
    EXPECT_FALSE(first->hasObservers("baseUrl"));
    second->setSelectedEnvironment("c");
    EXPECT_EQ(calls, 3);
    // Clearing the link is a change like any other, so it notifies once. The path then ends at
    // null, and the former child no longer counts.
    builder->setConfiguration(nullptr);
    EXPECT_EQ(calls, 4);
    second->setSelectedEnvironment("d");
    EXPECT_EQ(calls, 4);
    builder->setConfiguration(first);
    // Removal at the root must also undo the registration on the current child, which was attached
    // anew by the setter just before.
    EXPECT_TRUE(builder->removeObserver(&calls, "configuration.baseUrl"));
    first->setSelectedEnvironment("e");
    EXPECT_EQ(calls, 5);  // only the re-attachment above
    EXPECT_FALSE(first->hasObservers("baseUrl"));
}

// Replaces the middle link, not the first one. The change in config must be noticed and the last
// part of the path moved from env to env2, which gives the counts 1, 2, 2 and 3.
TEST(Observation, ThreeLevelChain) {
    auto builder = os::make<Builder>();
    auto config = os::make<Configuration>();
    auto env = os::make<Environment>();
    config->setEnvironment(env);
    builder->setConfiguration(config);
    int calls = 0;
    builder->addObserver(&calls, "configuration.environment.name", [&](const std::string&, Object&) { ++calls; });
    env->setName("x");
    EXPECT_EQ(calls, 1);
    auto env2 = os::make<Environment>();
    config->setEnvironment(env2);
    EXPECT_EQ(calls, 2);
    env->setName("y");
    EXPECT_EQ(calls, 2);
    env2->setName("z");
    EXPECT_EQ(calls, 3);
}

TEST(Observation, ChildOutlivesTheObservedRoot) {
    auto config = os::make<Configuration>();
    int calls = 0;
    {
        auto builder = os::make<Builder>();
        builder->setConfiguration(config);
        builder->addObserver(&calls, "configuration.baseUrl", [&](const std::string&, Object&) { ++calls; });
        EXPECT_TRUE(config->hasObservers("baseUrl"));
    }
    // The destroyed root has to take its registration off the child that lives on. A leftover one
    // would be called by the next setter with an object that no longer exists.
    EXPECT_FALSE(config->hasObservers("baseUrl"));
    config->setSelectedEnvironment("late");
    EXPECT_EQ(calls, 0);
}

// Each counter doubles as its observer's identity, so a and b stand for two observers of the same
// key.
TEST(Observation, RemovalIsSafe) {
    auto config = os::make<Configuration>();
    int a = 0, b = 0;
    EXPECT_FALSE(config->removeObserver(&a, "selectedEnvironment"));  // never added
    config->removeObserver(&a);                                        // harmless too

    // The first observer removes itself and the second one during delivery.
    config->addObserver(&a, "selectedEnvironment", [&](const std::string& path, Object& o) {
        ++a;
        // Removing the running callback must not destroy it mid-call, and b, removed before its
        // turn, must be skipped in this same delivery. Hence a ends at 1 and b at 0, though the
        // key changes twice.
        EXPECT_TRUE(o.removeObserver(&a, path));
        EXPECT_TRUE(o.removeObserver(&b, path));
    });
    config->addObserver(&b, "selectedEnvironment", [&](const std::string&, Object&) { ++b; });
    config->setSelectedEnvironment("x");
    config->setSelectedEnvironment("y");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(config->hasObservers("selectedEnvironment"));

    config->addObserver(&a, "one", [&](const std::string&, Object&) { ++a; });
    config->addObserver(&a, "two", [&](const std::string&, Object&) { ++a; });
    // Without a key the removal covers every key this observer watches, so a keeps the 1 from
    // above.
    config->removeObserver(&a);
    config->didChangeValueForKey("one");
    config->didChangeValueForKey("two");
    EXPECT_EQ(a, 1);
}

TEST(Observation, ConcurrentRegistrationAndChanges) {
    auto config = os::make<Configuration>();
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread changer([&] {
        while (!stop) config->didChangeValueForKey("k");
    });
    std::vector<std::thread> registrars;
    for (int t = 0; t < 4; ++t)
        registrars.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Makes an identity that is unique per registration: thread 0 uses 1 to 200,
                // thread 1 uses 1001 to 1200, and so on. The added 1 keeps the very first token
                // from being null.
                const void* token = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(t * 1000 + i + 1));
                config->addObserver(token, "k", [&](const std::string&, Object&) { ++calls; });
                EXPECT_TRUE(config->removeObserver(token, "k"));
            }
        });
    for (auto& r : registrars) r.join();
    // Stops the changer only after the registrars are done, so that changes overlap all 800
    // registrations and removals.
    stop = true;
    changer.join();
    EXPECT_FALSE(config->hasObservers("k"));
}

// Aims at the moment when an object gets its first observers from four threads at once: a
// registration lost there would leave the count below 4. The outcome depends on timing, so the
// attempt is repeated on 20 fresh objects.
TEST(Observation, TheFirstObserversOfAFreshObjectRegisteredAtOnceAreAllKept) {
    for (int round = 0; round < 20; ++round) {
        auto config = os::make<Configuration>();
        EXPECT_FALSE(config->hasObservers("k"));  // asking makes nothing
        config->didChangeValueForKey("k");
        EXPECT_FALSE(config->removeObserver(&round, "k"));
        std::atomic<int> calls{0};
        std::vector<std::thread> threads;
        // Only the addresses matter, as four distinct identities; the values are neither set nor
        // read.
        int tokens[4];
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] { config->addObserver(&tokens[t], "k", [&](const std::string&, Object&) { ++calls; }); });
        for (auto& t : threads) t.join();
        // Announced after the joins, so that each registration is complete and the four calls can
        // be counted exactly.
        config->didChangeValueForKey("k");
        EXPECT_EQ(calls, 4);
    }
}

}  // namespace
