#pragma once
// The marketing-analytics kit: sessions, events with attributes, screens, custom dimensions,
// profile attributes, location, push token, push opens, test-mode links and in-app messages.
//
// Every call is recorded in memory for inspection. Once started with its application key the kit
// also keeps its queued events, sessions, profile and campaign data in an SQLite database in the
// sandbox (Library/MarketingAnalytics/marketing.sqlite), written on the database's serial queue.
// upload() hands the queued events and closed sessions, as one batch, to the upload handler when
// one is set, else POSTs it to the collector address (CollectorUpload); a batch leaves the
// database only once it was accepted (a 2xx answer). A failed upload is tried again after a
// back-off. With neither a handler nor a collector nothing is sent and everything stays queued.
// The queue holds at most queueLimit() events and as many sessions: beyond that the oldest are
// dropped, with a log line saying how many. The application key is never logged nor written to
// disk. Calls are accepted from any thread; uploads run on a queue of the kit's own.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {
class DispatchQueue;
}

namespace os::kit {

class CollectorUpload;
class SQLiteDatabase;
class SQLiteQueue;

class MarketingAnalytics : public Object {
public:
    static constexpr int kCustomDimensionCount = 20;  // dimensions 0 to 19

    struct TaggedEvent {
        std::string name;
        Dictionary attributes;  // texts only
        std::optional<std::string> sessionId;
    };
    struct InAppMessage {
        std::string campaign;
        std::string triggerEvent;
    };

    MarketingAnalytics();
    ~MarketingAnalytics() override;
    static Ref<MarketingAnalytics> sharedInstance();

    // Opens the database. An empty key is refused (false) and the kit stays unstarted: calls are
    // then recorded but nothing is kept. Starting again does nothing.
    bool startWithAppKey(const std::string& appKey);
    bool isStarted() const;
    bool hasAppKey(const std::string& appKey) const;  // tests: the key it was started with

    // Sessions: opening an open session and closing a closed one do nothing. A session an earlier
    // run left open is closed at the start, at its last event (else where it opened).
    void openSession();
    void closeSession();
    bool isSessionOpen() const;
    std::optional<std::string> currentSessionId() const;
    int sessionsOpened() const;

    static constexpr std::size_t kDefaultQueueLimit = 10000;

    using UploadHandler = std::function<bool(const Array& batch)>;
    // A handler, when set, takes the place of the collector (true: accepted).
    void setUploadHandler(UploadHandler handler);
    // Where batches are POSTed; nullopt: nowhere.
    void setCollectorURL(std::optional<std::string> url);
    std::optional<std::string> collectorURL() const;
    // Schedules an upload on the kit's upload queue and returns.
    void upload();
    // Waits until every upload scheduled so far has ended (a retry waiting on the clock excepted).
    void waitForUploads() const;
    std::vector<Array> uploads() const;  // the batches handed over, in order
    bool isRetryScheduled() const;

    std::size_t queueLimit() const;
    void setQueueLimit(std::size_t events);  // at least 1

    // Null attribute values are left out; other values are kept as their text.
    void tagEvent(const std::string& name, const Dictionary& attributes = {});
    void tagScreen(const std::string& name);
    std::vector<TaggedEvent> events() const;
    std::vector<std::string> screens() const;

    // false (and nothing changes) for an index outside 0 to 19; nullopt clears the dimension.
    bool setCustomDimension(int index, std::optional<std::string> value);
    std::map<int, std::string> customDimensions() const;

    void setLocation(double latitude, double longitude);
    std::optional<std::pair<double, double>> location() const;

    // Profile: texts, numbers and dates; null deletes. Increment starts from 0 when the attribute
    // is missing or not a number. Sets keep their values once each, in the order added. Starting
    // reads back the profile kept by earlier runs on the database's queue, without waiting for it;
    // changes made before that lands (before the start included) apply over the kept profile in
    // their order: a value set or deleted wins, an increment adds to the kept count, a set gains
    // or loses its values. profileAttributes() waits for the read-back.
    void setProfileAttribute(const std::string& name, Value value);
    void incrementProfileAttribute(const std::string& name, std::int64_t by = 1);
    void deleteProfileAttribute(const std::string& name);
    void addProfileAttributesToSet(const std::string& name, const Array& values);
    void removeProfileAttributesFromSet(const std::string& name, const Array& values);
    Dictionary profileAttributes() const;

    void setPushToken(const Data& token);
    std::optional<std::string> pushToken() const;  // lower-case hexadecimal
    // Records the opened notification; its "campaign" text, when present, is kept as campaign data
    // and tagged as the event "Push Opened". Returns whether the payload carried a campaign.
    bool handlePushNotificationOpened(const Dictionary& payload);
    std::vector<Dictionary> openedPushNotifications() const;

    // The kit's own test-mode links have the host "testMode" (any scheme): they switch test mode on
    // ("enabled=false" in the query switches it off) and return true. Other URLs return false.
    bool handleTestModeURL(const std::string& url);
    bool isTestModeEnabled() const;
    std::vector<std::string> testModeURLs() const;  // every URL handed over

    // In-app messages: an event whose name has a trigger shows that campaign's message.
    void setInAppMessageTrigger(const std::string& eventName, const std::string& campaign);
    std::optional<InAppMessage> currentInAppMessage() const;
    void dismissCurrentInAppMessage();
    int inAppDismissCalls() const;

    // What the database holds (empty before start).
    std::vector<Dictionary> storedEvents() const;      // queued, not yet uploaded
    std::vector<Dictionary> storedSessions() const;    // every session not yet uploaded
    std::vector<Dictionary> storedCampaigns() const;   // push opens and in-app messages
    Dictionary storedProfile() const;
    // Waits until every database write so far has been made.
    void waitForDatabase() const;

    static std::string databasePath();  // empty without a Library folder

private:
    mutable std::mutex mutex_;
    Ref<SQLiteQueue> db_;
    std::size_t keyHash_ = 0;
    bool started_ = false;
    std::optional<std::string> session_;
    double sessionOpened_ = 0;
    int sessionsOpened_ = 0;
    UploadHandler uploadHandler_;
    Ref<CollectorUpload> collector_;
    Ref<DispatchQueue> uploadQueue_;
    bool retryScheduled_ = false;
    std::size_t queueLimit_ = kDefaultQueueLimit;
    std::vector<Array> uploads_;
    std::vector<TaggedEvent> events_;
    std::vector<std::string> screens_;
    std::map<int, std::string> dimensions_;
    std::optional<std::pair<double, double>> location_;
    Dictionary profile_;
    // A profile change made before the kept profile was read back, replayed over it.
    struct ProfileChange {
        enum class Kind { Set, Delete, Increment, AddToSet, RemoveFromSet } kind;
        std::string name;
        Value value;  // the value set, or the values added or removed
        std::int64_t by = 0;
    };
    bool profileRestored_ = false;
    std::vector<ProfileChange> profileChanges_;
    std::optional<std::string> pushToken_;
    std::vector<Dictionary> pushes_;
    bool testMode_ = false;
    std::vector<std::string> testModeURLs_;
    std::map<std::string, std::string> triggers_;
    std::optional<InAppMessage> message_;
    int dismissCalls_ = 0;

    void uploadNow();
    void queueRow(const std::string& kind, const std::string& name, const Value& details);
    void storeProfile(const std::string& name, const Value& value);
    static bool applyChange(Dictionary& profile, const ProfileChange& change);  // false: nothing changed
    void changeProfile(ProfileChange change);  // with mutex_ held
    void restoreProfile(SQLiteDatabase& db);   // on the database queue
    void storeCampaign(const std::string& source, const std::string& campaign, const Value& payload);
    std::vector<Dictionary> rows(const std::string& sql) const;
};

}  // namespace os::kit
