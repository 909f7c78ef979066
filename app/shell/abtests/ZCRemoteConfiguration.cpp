/*
 * Fetches the remote configuration and the A/B routes at start-up, as two independent jobs.
 * Network callbacks parse their answer and then hop to the main queue, where the result is
 * applied. The configuration job ends in setDefaultConfiguration(), with either the fetched
 * document or the bundled list. The routing job holds a dispatch group open with one entry per
 * test and posts the loaded notification when the last entry has left. Both jobs keep only weak
 * references to the configuration object, so a pending request does not prolong its life.
 */
#include "app/shell/abtests/ZCRemoteConfiguration.h"

#include <atomic>
#include <vector>

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCLocked.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZVServices.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"
#include "kits/logging/Logging.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchGroup.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/storage/Path.h"
#include "os/storage/UserDefaults.h"

namespace {
// Outside text in a path segment: unreserved bytes stay, everything else is "%XX".
std::string encodeSegment(const std::string& text) {
    // Percent-encoding leaves dots alone, so a segment of only "." or ".." would be read as a
    // relative path step and change the request path; these two are therefore escaped by hand.
    if (text == ".") return "%2E";
    if (text == "..") return "%2E%2E";
    return os::path::percentEncoded(text);
}

void trackAssignment(const os::Ref<ZCTrackingEvent>& event) {
    // The registry is asked at each event, so a provider added later takes over from the next
    // assignment on.
    if (auto tracker = zvService<ZCAssignmentTracker>()) tracker->trackAssignment(event);
    else ZCMarketingAssignmentTracker().trackAssignment(event);
}

// One routing request: ends exactly once, by its answer or by the gate's time-out.
struct Route {
    os::Ref<ZCABTest> test;
    bool ended = false;  // main queue only
};
}  // namespace

const std::string& ZCRemoteConfiguration::ZCABTestLoadedNotification() {
    static const std::string name("ZCABTestLoadedNotification");
    return name;
}

void ZCMarketingAssignmentTracker::trackAssignment(const os::Ref<ZCTrackingEvent>& event) {
    ZCLocalyticsTracker::sharedInstance()->trackEvent(event);
}

os::Ref<ZCRemoteConfiguration> ZCRemoteConfiguration::create(os::Ref<os::Bundle> bundle,
                                                             os::Ref<os::UserDefaults> userDefaults) {
    auto configuration = os::make<ZCRemoteConfiguration>(std::move(bundle), std::move(userDefaults));
    // start() takes a weak reference to this object through self(), so it runs after make() has
    // returned the owning reference and not inside the constructor.
    configuration->start();
    return configuration;
}

ZCRemoteConfiguration::ZCRemoteConfiguration(os::Ref<os::Bundle> bundle, os::Ref<os::UserDefaults> userDefaults)
    : userDefaults_(userDefaults ? std::move(userDefaults) : os::UserDefaults::standardUserDefaults()),
      bundle_(bundle ? std::move(bundle) : os::Bundle::mainBundle()),
      urlSession_(ZCSessionNetwork::newInstance()) {
    // The parameters may have been moved from by now, so the body reads the members. A setting
    // that is missing or is not text leaves the name unset, which later turns both the fetch and
    // the fallback off.
    if (auto name = bundle_->objectForInfoDictionaryKey(configurationFileNameKey()); name && name->isText())
        configurationFileName_ = *name->text();
    // The stored form is {name: configuration}; the configuration is the entry under the name.
    if (configurationFileName_) {
        if (auto stored = userDefaults_->dictionaryForKey(defaultConfigurationKey())) {
            // A copy stored under another name is ignored: with {"a": {...}} stored and the name
            // now "b", the configuration starts out empty.
            if (const os::Value* entry = stored->find(*configurationFileName_); entry && entry->isDictionary())
                defaultConfiguration_ = *entry->dictionary();
        }
    }
}

os::Ref<os::UserDefaults> ZCRemoteConfiguration::userDefaults() const { return zclocked::read(mutex_, userDefaults_); }
void ZCRemoteConfiguration::setUserDefaults(os::Ref<os::UserDefaults> defaults) {
    zclocked::write(mutex_, userDefaults_, std::move(defaults));
}
os::Ref<os::Bundle> ZCRemoteConfiguration::bundle() const { return zclocked::read(mutex_, bundle_); }
void ZCRemoteConfiguration::setBundle(os::Ref<os::Bundle> bundle) {
    zclocked::write(mutex_, bundle_, std::move(bundle));
}
std::optional<std::string> ZCRemoteConfiguration::configurationFileName() const {
    return zclocked::read(mutex_, configurationFileName_);
}
void ZCRemoteConfiguration::setConfigurationFileName(std::optional<std::string> name) {
    zclocked::write(mutex_, configurationFileName_, std::move(name));
}
std::optional<os::Dictionary> ZCRemoteConfiguration::defaultConfiguration() const {
    return zclocked::read(mutex_, defaultConfiguration_);
}

// Replaces the configuration in memory and, when there is both a dictionary and a name, in the
// user defaults. Passing nullopt clears only the memory; the stored copy stays and is loaded again
// by the next instance with the same name.
void ZCRemoteConfiguration::setDefaultConfiguration(std::optional<os::Dictionary> configuration) {
    os::Ref<os::UserDefaults> defaults;
    std::optional<std::string> name;
    {
        // The defaults and the name are copied under the lock, so the write and synchronize()
        // below run without holding the mutex.
        std::lock_guard lock(mutex_);
        defaultConfiguration_ = configuration;
        defaults = userDefaults_;
        name = configurationFileName_;
    }
    if (!configuration || !name) return;
    // The stored dictionary is built afresh with a single entry, so a configuration saved under an
    // earlier name is dropped.
    os::Dictionary stored;
    stored.set(*name, os::Value(*configuration));
    defaults->setObjectForKey(os::Value(std::move(stored)), defaultConfigurationKey());
    defaults->synchronize();
}

void ZCRemoteConfiguration::start() {
    fetchConfiguration();
    fetchABTestRoutes();
}

void ZCRemoteConfiguration::fetchConfiguration() {
    auto name = configurationFileName();
    if (!name) return;  // without the setting there is nothing to fetch
    os::Weak<ZCRemoteConfiguration> weak = self<ZCRemoteConfiguration>();
    urlSession_->getDataWithURLParametersCallback(
        remoteConfigurationBaseURL() + encodeSegment(*name) + ".json", {},
        [weak](std::optional<os::Data> data, std::optional<os::Error> error) {
            if (weak.expired()) return;
            std::optional<os::Dictionary> parsed;
            if (data && !error) {
                // The callback fills a local variable by reference and the value is moved on right
                // after, so this relies on the callback running before the call returns.
                ZCJSONUtility::createDictionaryFromDataCallback(
                    data, [&](std::optional<os::Dictionary> d, std::optional<os::Error>) { parsed = std::move(d); });
            }
            os::DispatchQueue::main()->async([weak, parsed = std::move(parsed)] {
                auto self = weak.lock();
                if (!self) return;
                // Not JSON, JSON that is no object, or no answer: the bundled list, if any.
                if (parsed) self->setDefaultConfiguration(parsed);
                else self->runFallback();
            });
        });
}

// Loads the bundled property list through setDefaultConfiguration(), so the fallback also
// overwrites the stored copy, just as a fetched document does.
void ZCRemoteConfiguration::runFallback() {
    auto name = configurationFileName();
    if (!name) return;
    auto list = bundle()->propertyListResource(*name, "plist");
    if (!list || !list->isDictionary()) return;  // nothing changes
    setDefaultConfiguration(*list->dictionary());
}

// Sends one request per registered test and announces the end of routing through a dispatch group.
// Each enter() is matched by one leave(), made by the answer or by the time-out, whichever reaches
// the main queue first.
void ZCRemoteConfiguration::fetchABTestRoutes() {
    auto group = os::make<os::DispatchGroup>();
    auto session = ZCSessionManager::sharedInstance();
    auto main = os::DispatchQueue::main();
    os::Weak<ZCRemoteConfiguration> weak = self<ZCRemoteConfiguration>();
    // Shared ownership, because the time-out block needs the list long after this method has
    // returned.
    auto routes = std::make_shared<std::vector<std::shared_ptr<Route>>>();

    // Returns true only to the caller that ends the route. The flag stops a second leave(), which
    // would unbalance the group; it needs no lock since both callers run on the main queue.
    auto end = [group](Route& route) {
        if (route.ended) return false;
        route.ended = true;
        group->leave();
        return true;
    };

    for (const auto& [campaign, test] : ZCABTestingService::sharedInstance()->abTests()) {
        if (!test) continue;
        auto route = std::make_shared<Route>();
        route->test = test;
        routes->push_back(route);
        group->enter();
        // For user "u 1", session "s1" and campaign "price_unlock" this gives
        // "/api/wtf/v1/route/u%201/?path=/ios/price_unlock&sessionId=s1".
        std::string path = abTestBaseURL() + encodeSegment(session->userId()) + "/?path=/ios/" + test->campaign() +
                           "&sessionId=" + encodeSegment(session->sessionId());
        urlSession_->getDataWithURLParametersCallback(
            path, {}, [weak, route, main, end](std::optional<os::Data> data, std::optional<os::Error> error) {
                bool answered = data && !error;
                std::optional<os::Dictionary> answer;
                if (answered) {
                    ZCJSONUtility::createDictionaryFromDataCallback(
                        data, [&](std::optional<os::Dictionary> d, std::optional<os::Error>) { answer = std::move(d); });
                }
                main->async([weak, route, end, answered, answer = std::move(answer)] {
                    if (route->ended) return;  // the gate has already given up on it
                    if (answered) {
                        if (auto self = weak.lock()) self->applyABTestRoute(route->test, answer);
                        else if (!answer) {}
                    }
                    // Runs after a failed request too, and even when the configuration object is
                    // gone; otherwise the notification would be held back until the time-out.
                    end(*route);
                });
            });
    }
    // The gate never waits longer than the HTTP client's request time-out.
    if (!routes->empty()) {
        // The timer is not cancelled when all answers arrive. It then finds every route ended, so
        // end() returns false and nothing is logged.
        main->after(kRoutingTimeout, [routes, end] {
            for (auto& route : *routes)
                if (end(*route))
                    os::kit::Logging::warning(os::kit::kLogLevelAll,
                                              "AB Test campaign: " + route->test->campaign() +
                                                  " routing timed out after " +
                                                  std::to_string(static_cast<int>(kRoutingTimeout)) +
                                                  " s, keeping " + route->test->assignedRecipe());
        });
    }
    // Registered after the loop, when every request has entered the group; earlier, the group
    // could be found empty and the notification posted too soon.
    group->notify(main, [] { os::NotificationCenter::defaultCenter()->post(ZCABTestLoadedNotification()); });
}

// Takes the recipe from the answer's "url". For "price_unlock", "/placebo" assigns "placebo" and
// reports it, while "/ios/price_unlock" merely echoes the request and changes nothing. A missing
// or non-text url also leaves the recipe as it was.
void ZCRemoteConfiguration::applyABTestRoute(const os::Ref<ZCABTest>& test, const std::optional<os::Dictionary>& answer) {
    const std::string routed = "/ios/" + test->campaign();
    const os::Value* url = answer ? answer->find("url") : nullptr;
    if (url && url->isText() && *url->text() != routed) {
        std::string recipe = *url->text();
        // Only one leading slash is removed; the rest must equal the recipe name exactly for
        // abTestRecipe() to match.
        if (!recipe.empty() && recipe[0] == '/') recipe.erase(0, 1);
        test->setAssignedRecipe(recipe);
        trackAssignment(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
            kAnyPage, kEventTypeWtfExperiment, nullptr, nullptr, std::nullopt));
    }
    os::kit::Logging::info(7, "AB Test campaign: " + test->campaign() + " Bucketed: " + test->assignedRecipe());
}
