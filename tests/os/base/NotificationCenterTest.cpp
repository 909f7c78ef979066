/*
 * Checks which observers a notification reaches, in what order and on which thread. A registration
 * ties a callback to an observer's identity, a name and optionally a sender; post matches these
 * filters and calls the matching callbacks in registration order, directly or through an executor.
 * Registrations end by explicit removal or with the death of the observer object. Many tests use
 * the address of a local variable as the identity, and append to a log so that one comparison
 * checks both the recipients and their order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"

namespace {

using os::Notification;
using os::NotificationCenter;
using os::Object;
using os::Ref;

class Sender : public Object {};

// Runs queued blocks when the test says so.
class ManualQueue : public os::Executor {
public:
    // Only stores the block, so a test can act between the post and the delivery.
    void async(std::function<void()> block) override { blocks.push_back(std::move(block)); }
    void drain() {
        while (!blocks.empty()) {
            // Takes the block out before running it: a block that queues another one changes the
            // deque, and the loop then runs that one too.
            auto b = std::move(blocks.front());
            blocks.pop_front();
            b();
        }
    }
    std::deque<std::function<void()>> blocks;
};

TEST(NotificationCenter, NameAndSenderFilters) {
    NotificationCenter center;
    auto a = os::make<Sender>(), b = os::make<Sender>();
    std::vector<std::string> log;
    int o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    center.addObserver(&o1, [&](const Notification& n) { log.push_back("any-sender:" + n.name); }, "Changed");
    center.addObserver(&o2, [&](const Notification& n) { log.push_back("from-a:" + n.name); }, "Changed", a);
    center.addObserver(&o3, [&](const Notification& n) { log.push_back("everything:" + n.name); }, "");
    center.addObserver(&o4, [&](const Notification& n) { log.push_back("a-any-name:" + n.name); }, "", a);
    center.post("Changed", a);
    center.post("Changed", b);
    center.post("Changed");
    center.post("Other", a);
    // The posts yield 4, 2, 2 and 2 entries. Changed from a matches every registration; from b, or
    // with no sender, it misses the two tied to a; Other from a reaches the two registrations that
    // are not bound to Changed.
    EXPECT_EQ(log, (std::vector<std::string>{"any-sender:Changed", "from-a:Changed", "everything:Changed",
                                             "a-any-name:Changed", "any-sender:Changed", "everything:Changed",
                                             "any-sender:Changed", "everything:Changed", "everything:Other",
                                             "a-any-name:Other"}));
}

// A number, a text, a flag and an object must keep their own kinds on the way through userInfo:
// "123" stays text and is not read as a number.
TEST(NotificationCenter, KeepsUserInfoTypesAndObjects) {
    NotificationCenter center;
    auto sender = os::make<Sender>();
    auto payload = os::make<Sender>();
    os::Value seen;
    Ref<Object> seenObject;
    center.addObserver(&seen, [&](const Notification& n) {
        seen = os::Value(n.userInfo);
        seenObject = n.object;
    }, "Saved");
    center.post("Saved", sender, {{"all_saved", 3}, {"ts", "123"}, {"flag", true}, {"item", payload}});
    EXPECT_EQ(seenObject, sender);
    EXPECT_TRUE(seen["all_saved"].isInteger());
    EXPECT_TRUE(seen["ts"].isText());
    EXPECT_TRUE(seen["flag"].isBool());
    EXPECT_EQ(seen["item"].object(), payload);
}

// Once its sender is gone, a filtered registration must match nothing. It may neither turn into an
// any-sender registration nor take the new object for the old one, even if that object were placed
// at the same address.
TEST(NotificationCenter, FilterObjectIsHeldWeakly) {
    NotificationCenter center;
    auto sender = os::make<Sender>();
    os::Weak<Sender> weak = sender;
    int calls = 0;
    center.addObserver(&calls, [&](const Notification&) { ++calls; }, "N", sender);
    sender.reset();
    EXPECT_TRUE(weak.expired());  // the registration did not keep it
    auto other = os::make<Sender>();
    center.post("N", other);
    EXPECT_EQ(calls, 0);
}

// Removal narrows by its arguments: name and sender drop one registration, a name drops the rest
// under that name, and the observer alone drops what is left. So the first X from b and the first
// Y are the two deliveries logged.
TEST(NotificationCenter, Removal) {
    NotificationCenter center;
    auto a = os::make<Sender>(), b = os::make<Sender>();
    std::vector<std::string> log;
    int obs = 0;
    center.addObserver(&obs, [&](const Notification& n) { log.push_back("x-a:" + n.name); }, "X", a);
    center.addObserver(&obs, [&](const Notification& n) { log.push_back("x-b:" + n.name); }, "X", b);
    center.addObserver(&obs, [&](const Notification& n) { log.push_back("y:" + n.name); }, "Y");
    center.removeObserver(&obs, "X", a);
    center.post("X", a);
    center.post("X", b);
    center.removeObserver(&obs, "X");
    center.post("X", b);
    center.post("Y");
    center.removeObserver(&obs);
    center.post("Y");
    EXPECT_EQ(log, (std::vector<std::string>{"x-b:X", "y:Y"}));
    EXPECT_EQ(center.observerCount(), 0u);
    int never = 0;
    center.removeObserver(&never);  // harmless
    center.removeObserver(&never, "X", a);
}

TEST(NotificationCenter, BlockObserversOnAQueueOrThePostingThread) {
    NotificationCenter center;
    ManualQueue queue;
    std::vector<std::string> log;
    // With no queue the callback runs inside post, before it returns; with a queue it waits there
    // until drain.
    auto direct = center.addObserverForName("N", nullptr, nullptr, [&](const Notification&) { log.push_back("direct"); });
    auto queued = center.addObserverForName("N", nullptr, &queue, [&](const Notification& n) {
        log.push_back("queued:" + n.userInfo.get("k").stringValue());
    });
    center.post("N", nullptr, {{"k", 1}});
    EXPECT_EQ(log, (std::vector<std::string>{"direct"}));
    queue.drain();
    EXPECT_EQ(log, (std::vector<std::string>{"direct", "queued:1"}));

    // This post has already queued its block when the token is removed. The block is still in the
    // queue, but draining it must not call the callback, so the registration has to be checked
    // when the block runs and not just at the post.
    center.post("N", nullptr, {{"k", 2}});
    center.removeObserver(queued);  // removed before its queued block runs
    center.removeObserver(direct);
    queue.drain();
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"direct", "queued:1", "direct"}));
}

TEST(NotificationCenter, ChangesDuringDelivery) {
    NotificationCenter center;
    std::vector<std::string> log;
    int first = 0, second = 0, third = 0, late = 0;
    // The callback re-enters the center while a delivery is under way. The first post logs first
    // and third: second is removed before its turn, and late joined too late to take part. The
    // second post then logs third and late.
    center.addObserver(&first, [&](const Notification&) {
        log.push_back("first");
        center.removeObserver(&second);  // an earlier observer removes a later one
        center.removeObserver(&first);   // and itself
        center.addObserver(&late, [&](const Notification&) { log.push_back("late"); }, "N");
    }, "N");
    center.addObserver(&second, [&](const Notification&) { log.push_back("second"); }, "N");
    center.addObserver(&third, [&](const Notification&) { log.push_back("third"); }, "N");
    center.post("N");
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "third", "late"}));
}

TEST(NotificationCenter, DestroyedObserversGetNothing) {
    // Starts from a fresh default center, because the final count of 0 covers registrations from
    // anywhere, not just those made here.
    os::resetAllSingletons();
    auto& center = *NotificationCenter::defaultCenter();
    int calls = 0;
    {
        // Registered by its own address; gone without removing itself.
        auto observer = os::make<Sender>();
        // Nothing keeps this observer alive or removes it. The callback captures calls and not the
        // observer, so a wrong delivery would show up in the count instead of touching freed
        // memory.
        center.addObserver(observer.get(), [&](const Notification&) { ++calls; }, "Gone");
    }
    {
        auto owner = os::make<Sender>();
        center.addObserver(owner, [&](const Notification&) { ++calls; }, "Gone");
        center.post("Gone");
    }
    // One delivery, from the post made while owner was alive. The earlier observer had already
    // been destroyed and adds nothing.
    EXPECT_EQ(calls, 1);
    center.post("Gone");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

// A reset replaces the shared center, and registrations stay behind with the old one. Holding c
// keeps the old center alive, so the new one cannot reuse its address and make the inequality
// check meaningless.
TEST(NotificationCenter, DefaultCenterIsSharedAndResettable) {
    auto c = NotificationCenter::defaultCenter();
    EXPECT_EQ(c, NotificationCenter::defaultCenter());
    int calls = 0;
    c->addObserver(&calls, [&](const Notification&) { ++calls; }, "Stale");
    os::resetAllSingletons();
    auto fresh = NotificationCenter::defaultCenter();
    EXPECT_NE(fresh, c);
    fresh->post("Stale");
    EXPECT_EQ(calls, 0);
}

// Two threads post without pause while three others make and remove 900 registrations in total.
// The number of deliveries depends on timing and is not checked; what must hold is that no
// registration remains.
TEST(NotificationCenter, ConcurrentPostsAndRegistrations) {
    NotificationCenter center;
    std::atomic<int> delivered{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 2; ++t)
        posters.emplace_back([&] {
            while (!stop) center.post("N");
        });
    std::vector<std::thread> registrars;
    for (int t = 0; t < 3; ++t)
        registrars.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                auto token = center.addObserverForName("N", nullptr, nullptr, [&](const Notification&) { ++delivered; });
                // Alternates between the two ways to remove: by the owning token, and by its raw
                // pointer together with the name.
                if (i % 2) center.removeObserver(token);
                else center.removeObserver(token.get(), "N");
            }
            (void)t;
        });
    for (auto& r : registrars) r.join();
    // Set after the registrars have finished, so that posting overlaps their whole run; the
    // posters would otherwise loop forever and the join below would hang.
    stop = true;
    for (auto& p : posters) p.join();
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace
