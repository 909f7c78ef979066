/*
 * Records analytics calls in memory and, once started, mirrors them as rows in an SQLite database
 * that feeds batched uploads. A recording call takes mutex_, changes the in-memory state and
 * queues its write on the database's serial queue, so rows follow the order of the calls. Uploads
 * run on a second serial queue: uploadNow() reads a batch, hands it over and deletes those rows
 * after acceptance. The profile is read back in the background and merged with changes made
 * meanwhile. restoreProfile() takes mutex_ on the database queue, so no code may wait for that
 * queue while holding mutex_.
 */
#include "kits/marketing/MarketingAnalytics.h"

#include <algorithm>
#include <cstdio>

#include "kits/common/CollectorUpload.h"
#include "kits/marketing/SQLiteQueue.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/DeviceIdentifier.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os::kit {

namespace {

// Run in this order at each start, hence IF NOT EXISTS. The journal mode comes before BEGIN
// because SQLite cannot switch to or from WAL inside a transaction. AUTOINCREMENT keeps event ids
// rising and never reused, which the deletes by "id <= ?" in queueRow() and uploadNow() depend on.
const char* const kSchema[] = {
    // Writes come one at a time from many calls: a write-ahead log keeps each one cheap.
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "BEGIN",  // the tables in one commit
    "CREATE TABLE IF NOT EXISTS sessions (uuid TEXT PRIMARY KEY, opened REAL NOT NULL, closed REAL)",
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, session TEXT, kind TEXT NOT NULL, "
    "name TEXT NOT NULL, details TEXT, time REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS campaigns (id INTEGER PRIMARY KEY AUTOINCREMENT, source TEXT NOT NULL, "
    "campaign TEXT NOT NULL, payload TEXT, time REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS profile (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "COMMIT",
};

void unavailable(const Error& error) {
    os::log(os::LogLevel::Warn, "marketing analytics: database unavailable: " + error.localizedDescription());
}

std::string json(const Value& value) {
    // Dates and data are not JSON: keep them as their description.
    auto written = JSONWriter::write(value, JSONWriter::Options{.allowFragments = true});
    if (written) return written.value();
    // The fallback replaces the whole value, not just the part the writer refused: a dictionary
    // refused for one entry becomes a single JSON string.
    return JSONWriter::write(Value(value.description()), JSONWriter::Options{.allowFragments = true}).value();
}

// Reverses json() for a column read back. A value that is not text, such as an SQL NULL, passes
// through as it is, and text that does not parse becomes null.
Value fromJSON(const Value& text) {
    if (!text.text()) return text;
    auto read = JSONReader::read(*text.text(), JSONReader::Options{.allowFragments = true});
    return read ? read.value() : Value();
}

// Wraps a date so that it survives JSON: 12.5 seconds becomes {"date": 12.5}, which fromStored()
// recognises by its single numeric "date" entry. Only a date at the top level is wrapped; one
// inside an array is left to json().
Value storable(const Value& v) {
    if (v.date()) return Dictionary{{"date", v.date()->secondsSince1970}};
    return v;
}

// The profile value a stored row holds: storable() undone.
Value fromStored(const Value& text) {
    Value v = fromJSON(text);
    if (const Dictionary* d = v.dictionary(); d && d->size() == 1 && d->get("date").isNumber())
        return Date{d->get("date").doubleValue()};
    return v;
}

std::string hex(const Data& data) {
    std::string text;
    // Two digits and the terminating zero that snprintf writes; the padding keeps a byte such as
    // 10 as "0a", so each byte takes two characters.
    char two[3];
    for (auto byte : data) {
        std::snprintf(two, sizeof two, "%02x", byte);
        text += two;
    }
    return text;
}

// Returns the raw text after the first matching key, without percent-decoding. A missing key and a
// key with no value both give an empty string, so callers cannot tell them apart.
std::string queryValue(const std::string& url, const std::string& key) {
    auto q = url.find('?');
    if (q == std::string::npos) return {};
    std::string query = url.substr(q + 1);
    std::size_t start = 0;
    // The bound includes query.size() so that an empty query or one ending in '&' still gets a
    // pass, with an empty pair; the search for '&' then finds nothing and the loop ends.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto eq = pair.find('=');
        // Without '=' eq is npos, so substr() takes the whole pair as the key.
        if (pair.substr(0, eq) == key) return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::string hostOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto start = scheme + 3;
    auto end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// No database is opened here, so an unstarted kit works in memory alone. The upload queue is
// serial so that two uploads cannot read and send the same rows at the same time.
MarketingAnalytics::MarketingAnalytics()
    : collector_(make<CollectorUpload>("marketing analytics")),
      uploadQueue_(DispatchQueue::serial("kit.marketing.upload")) {}

MarketingAnalytics::~MarketingAnalytics() {
    if (db_) db_->close();
}

void MarketingAnalytics::setCollectorURL(std::optional<std::string> url) { collector_->setURL(std::move(url)); }

std::optional<std::string> MarketingAnalytics::collectorURL() const { return collector_->url(); }

std::size_t MarketingAnalytics::queueLimit() const {
    std::lock_guard lock(mutex_);
    return queueLimit_;
}

void MarketingAnalytics::setQueueLimit(std::size_t events) {
    std::lock_guard lock(mutex_);
    // A new limit trims nothing by itself. queueRow() and openSession() copy it into their
    // database blocks, so it takes effect with the next event or session stored.
    queueLimit_ = std::max<std::size_t>(1, events);
}

bool MarketingAnalytics::isRetryScheduled() const {
    std::lock_guard lock(mutex_);
    return retryScheduled_;
}

Ref<MarketingAnalytics> MarketingAnalytics::sharedInstance() { return sharedSingleton<MarketingAnalytics>(); }

std::string MarketingAnalytics::databasePath() {
    std::string library = Sandbox::libraryPath();
    return library.empty() ? std::string() : library + "/MarketingAnalytics/marketing.sqlite";
}

// mutex_ is held throughout, so no other call can queue a write between the blocks queued here.
// That is why closing leftover sessions cannot touch a session opened by this run.
bool MarketingAnalytics::startWithAppKey(const std::string& appKey) {
    std::lock_guard lock(mutex_);
    if (started_) return true;
    if (appKey.empty()) {
        os::log(os::LogLevel::Warn, "marketing analytics: no application key, not started");
        return false;
    }
    // Set before the database is tried: a missing folder or a failed open still counts as started,
    // and a second call will not try again.
    started_ = true;
    // Only the hash is kept, enough for hasAppKey() to compare without holding the key itself.
    keyHash_ = std::hash<std::string>{}(appKey);
    std::string path = databasePath();
    if (path.empty()) {
        os::log(os::LogLevel::Warn, "marketing analytics: no Library folder, nothing is kept");
        return true;
    }
    // Its events and profile may hold personal data: a folder only the user may enter.
    std::string folder = path.substr(0, path.rfind('/'));
    FileManager::defaultManager()->createDirectoryAtPath(folder, true, nullptr, 0700);
    Error error;
    db_ = SQLiteQueue::open(path, &error);
    if (db_) {
        // The schema is set up on the database's queue, ahead of every later use. A damaged or
        // unwritable database is closed there: the kit goes on in memory.
        db_->async([](SQLiteDatabase& db) {
            Error schemaError;
            for (const char* statement : kSchema) {
                if (!db.execute(statement, {}, &schemaError)) {
                    db.close();
                    unavailable(schemaError);
                    return;
                }
            }
        });
        // A session an earlier run left open (the process ended first) closes at its last event,
        // else where it opened, so that it goes out with the next upload.
        db_->async([](SQLiteDatabase& db) {
            // The block before this one closes the database when the schema fails, so later blocks
            // have to check.
            if (!db.isOpen()) return;
            // MAX over no rows is NULL, which makes COALESCE fall back to the opening time. A
            // session opened at 100 with events at 120 and 150 closes at 150; without events it
            // closes at 100.
            db.execute("UPDATE sessions SET closed = COALESCE((SELECT MAX(time) FROM events WHERE events.session = "
                       "sessions.uuid), opened) WHERE closed IS NULL");
        });
        // The profile of earlier runs comes back on the queue, the launch not waiting for it; the
        // changes made until then are replayed over it (restoreProfile). The destructor closes
        // the database on its queue, after this block.
        db_->async([this](SQLiteDatabase& db) { restoreProfile(db); });
    } else {
        unavailable(error);
    }
    // changeProfile() has already applied the earlier changes to profile_, so the list kept for
    // replay can be dropped.
    if (!db_) {  // nothing to read back: the profile is what was set
        profileRestored_ = true;
        profileChanges_.clear();
    }
    return true;
}

bool MarketingAnalytics::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool MarketingAnalytics::hasAppKey(const std::string& appKey) const {
    std::lock_guard lock(mutex_);
    return started_ && keyHash_ == std::hash<std::string>{}(appKey);
}

// Call with mutex_ held, since it reads db_, session_ and queueLimit_.
void MarketingAnalytics::queueRow(const std::string& kind, const std::string& name, const Value& details) {
    if (!db_) return;
    // Session, time and limit are captured now, not when the block runs, so a row describes the
    // moment of the call even if the session has closed or the queue is behind.
    db_->async([kind, name, details = json(details), session = session_ ? Value(*session_) : Value(),
                time = Clock::now(), limit = static_cast<long long>(queueLimit_)](SQLiteDatabase& db) {
        if (!db.isOpen()) return;  // unavailable: kept in memory only
        Error error;
        // The id given to this row drives the trimming below: with a limit of 10000 and a new id
        // of 10005, ids up to 5 go and 6 to 10005 stay. A failed insert returns first, as there is
        // no new id to count from.
        if (!db.execute("INSERT INTO events (session, kind, name, details, time) VALUES (?, ?, ?, ?, ?)",
                        {session, kind, name, details, time}, &error)) {
            os::log(os::LogLevel::Warn, "marketing analytics: event not kept: " + error.localizedDescription());
            return;
        }
        // Events leave the table oldest first, so the ids kept are one run: the newest `limit` stay.
        if (db.execute("DELETE FROM events WHERE id <= ?", {static_cast<long long>(db.lastInsertRowId()) - limit}) && db.changes() > 0)
            os::log(os::LogLevel::Warn, "marketing analytics: the queue holds at most " + std::to_string(limit) +
                                            " events; dropped the " + std::to_string(db.changes()) + " oldest");
    });
}

// Works on the dictionary it is given, so that one set of rules serves both the live profile in
// changeProfile() and the kept one in restoreProfile(). A true result means the attribute should
// be written, even if its value came out the same.
bool MarketingAnalytics::applyChange(Dictionary& profile, const ProfileChange& c) {
    using Kind = ProfileChange::Kind;
    switch (c.kind) {
        case Kind::Set: profile.set(c.name, c.value); return true;
        case Kind::Delete: profile.remove(c.name); return true;
        case Kind::Increment: {
            const Value* old = profile.find(c.name);
            std::int64_t current = old && old->isNumber() ? old->integerValue() : 0;
            profile.set(c.name, Value(static_cast<long long>(current + c.by)));
            return true;
        }
        case Kind::AddToSet: {
            const Value* old = profile.find(c.name);
            // A value that is not an array is replaced by a new set. Each candidate is compared
            // with the set as it grows, so repeats within the added values are caught too: ["a"]
            // plus ["b", "b", null] gives ["a", "b"].
            Array set = old && old->array() ? *old->array() : Array{};
            if (const Array* values = c.value.array())
                for (const auto& v : *values)
                    if (!v.isNull() && std::find(set.begin(), set.end(), v) == set.end()) set.push_back(v);
            profile.set(c.name, set);
            return true;
        }
        case Kind::RemoveFromSet: {
            Value* old = profile.find(c.name);
            const Array* values = c.value.array();
            // Nothing to remove from: the attribute is left as it is, and false spares
            // changeProfile() a write.
            if (!old || !old->array() || !values) return false;
            // Edits the array inside the profile. Removing the last value leaves an empty array,
            // not a missing attribute.
            std::erase_if(*old->array(),
                          [&](const Value& v) { return std::find(values->begin(), values->end(), v) != values->end(); });
            return true;
        }
    }
    return false;
}

// The change shows in profile_ at once, even before the kept profile is back; until then it is
// also noted for replay, because its result may depend on the kept value.
void MarketingAnalytics::changeProfile(ProfileChange change) {
    const bool changed = applyChange(profile_, change);
    if (!profileRestored_) {
        // Replayed over the kept profile once it is back, and written then.
        profileChanges_.push_back(std::move(change));
        return;
    }
    // Stores the resulting value rather than the change itself; after a delete this is null, which
    // storeProfile() turns into the removal of the row.
    if (changed) storeProfile(change.name, profile_.get(change.name));
}

void MarketingAnalytics::restoreProfile(SQLiteDatabase& db) {
    Dictionary kept;
    if (db.isOpen())
        if (auto rs = db.query("SELECT name, value FROM profile ORDER BY name"))
            while (rs->next()) kept.set(rs->value("name").stringValue(), fromStored(rs->value("value")));
    // Taken only after the read, so callers are not held up by the query. It then stays held
    // through the replay and the writes: a change made meanwhile waits and is applied to the
    // restored profile. With a kept count of 5 and an early increment of 2, profile_ showed 2 and
    // now becomes 7.
    std::lock_guard lock(mutex_);
    std::vector<std::string> changed;
    for (const ProfileChange& c : profileChanges_) {
        applyChange(kept, c);
        // Names are collected once each, so an attribute changed several times is written once,
        // with its final value.
        if (std::find(changed.begin(), changed.end(), c.name) == changed.end()) changed.push_back(c.name);
    }
    profile_ = std::move(kept);
    profileChanges_.clear();
    profileRestored_ = true;
    // With a closed database the replay started from an empty profile, and there is nowhere to
    // write the outcome.
    if (!db.isOpen()) return;
    for (const auto& name : changed) {  // on this queue already: written at once, ahead of later changes
        const Value* v = profile_.find(name);
        if (!v)
            db.execute("DELETE FROM profile WHERE name = ?", {name});
        else
            db.execute("INSERT OR REPLACE INTO profile (name, value) VALUES (?, ?)", {name, json(storable(*v))});
    }
}

void MarketingAnalytics::storeProfile(const std::string& name, const Value& value) {
    if (!db_) return;
    // A null value marks a deletion; anything else is turned into JSON text before the block is
    // queued, so the block does not depend on profile_ or the lock.
    db_->async([name, value = value.isNull() ? Value() : Value(json(storable(value)))](SQLiteDatabase& db) {
        if (value.isNull())
            db.execute("DELETE FROM profile WHERE name = ?", {name});
        else
            db.execute("INSERT OR REPLACE INTO profile (name, value) VALUES (?, ?)", {name, value});
    });
}

// Call with mutex_ held. Campaign rows are kept for storedCampaigns() and are not part of the
// upload batch.
void MarketingAnalytics::storeCampaign(const std::string& source, const std::string& campaign, const Value& payload) {
    if (!db_) return;
    db_->async([source, campaign, payload = json(payload), time = Clock::now()](SQLiteDatabase& db) {
        db.execute("INSERT INTO campaigns (source, campaign, payload, time) VALUES (?, ?, ?, ?)",
                   {source, campaign, payload, time});
    });
}

void MarketingAnalytics::openSession() {
    std::lock_guard lock(mutex_);
    if (session_) return;
    session_ = DeviceIdentifier::makeUUID();
    sessionOpened_ = Clock::now();
    ++sessionsOpened_;
    if (db_)
        db_->async([uuid = *session_, opened = sessionOpened_, limit = static_cast<long long>(queueLimit_)](
                       SQLiteDatabase& db) {
            db.execute("INSERT INTO sessions (uuid, opened) VALUES (?, ?)", {uuid, opened});
            // Sorts newest first, skips as many as may stay and deletes the rest; LIMIT -1 means
            // no upper bound, which SQLite needs before OFFSET. With a limit of 3 and 5 sessions,
            // the 2 oldest go.
            if (db.execute("DELETE FROM sessions WHERE uuid IN (SELECT uuid FROM sessions ORDER BY opened DESC "
                           "LIMIT -1 OFFSET ?)",
                           {limit}) &&
                db.changes() > 0)
                os::log(os::LogLevel::Warn, "marketing analytics: the queue holds at most " + std::to_string(limit) +
                                                " sessions; dropped the " + std::to_string(db.changes()) + " oldest");
        });
}

void MarketingAnalytics::closeSession() {
    std::lock_guard lock(mutex_);
    if (!session_) return;
    // Queued behind the session's own insert and events. The closing time is what makes the row
    // eligible for upload, as uploadNow() takes only sessions that have one.
    if (db_)
        db_->async([uuid = *session_, closed = Clock::now()](SQLiteDatabase& db) {
            db.execute("UPDATE sessions SET closed = ? WHERE uuid = ?", {closed, uuid});
        });
    // From here on events are recorded without a session until the next openSession().
    session_.reset();
}

bool MarketingAnalytics::isSessionOpen() const {
    std::lock_guard lock(mutex_);
    return session_.has_value();
}

std::optional<std::string> MarketingAnalytics::currentSessionId() const {
    std::lock_guard lock(mutex_);
    return session_;
}

int MarketingAnalytics::sessionsOpened() const {
    std::lock_guard lock(mutex_);
    return sessionsOpened_;
}

void MarketingAnalytics::setUploadHandler(UploadHandler handler) {
    std::lock_guard lock(mutex_);
    uploadHandler_ = std::move(handler);
}

void MarketingAnalytics::upload() {
    // The weak reference keeps a queued upload from prolonging the kit's life. shared_from_this()
    // requires the kit to be owned by a Ref.
    Weak<MarketingAnalytics> weak = std::static_pointer_cast<MarketingAnalytics>(shared_from_this());
    uploadQueue_->async([weak] {
        if (auto kit = weak.lock()) kit->uploadNow();
    });
}

// The empty block gets its turn on the serial queue only after the uploads ahead of it. Do not
// call this from an upload handler, which runs on that same queue.
void MarketingAnalytics::waitForUploads() const { uploadQueue_->sync([] {}); }

// On the upload queue.
void MarketingAnalytics::uploadNow() {
    Ref<SQLiteQueue> db;
    UploadHandler handler;
    {
        // Copies what is needed and lets go of mutex_: the database queue is waited for below, and
        // a handler may call back into the kit.
        std::lock_guard lock(mutex_);
        db = db_;
        handler = uploadHandler_;
    }
    if (!db) return;
    bool collector = collector_->url().has_value();
    if (!handler && !collector) return;  // nowhere to send: everything stays queued
    // Collect on the database queue, hand over outside any lock, then remove what went out.
    Array batch;
    // The highest event id in the batch. Events stored while the batch is being sent get higher
    // ids, so the delete at the end leaves them for the next upload.
    std::int64_t lastEvent = 0;
    std::vector<Value> sessions;
    db->inDatabase([&](SQLiteDatabase& d) {
        // An open session stays behind until its closing time is known, although its events go out
        // already.
        if (auto rs = d.query("SELECT uuid, opened, closed FROM sessions WHERE closed IS NOT NULL ORDER BY opened")) {
            while (rs->next()) {
                sessions.push_back(rs->value("uuid"));
                batch.push_back(Dictionary{{"type", "session"},
                                           {"uuid", rs->value("uuid")},
                                           {"opened", rs->value("opened")},
                                           {"closed", rs->value("closed")}});
            }
        }
        if (auto rs = d.query("SELECT id, session, kind, name, details, time FROM events ORDER BY id")) {
            while (rs->next()) {
                lastEvent = rs->value("id").integerValue();
                batch.push_back(Dictionary{{"type", rs->value("kind")},
                                           {"name", rs->value("name")},
                                           {"session", rs->value("session")},
                                           {"details", fromJSON(rs->value("details"))},
                                           {"time", rs->value("time")}});
            }
        }
    });
    // Without rows there is nothing to send and no retry to plan.
    if (batch.empty()) return;
    bool accepted = handler ? handler(batch) : collector_->post(batch);
    {
        std::lock_guard lock(mutex_);
        // Refused batches are recorded too, so an upload that is retried appears once per attempt.
        uploads_.push_back(batch);
    }
    if (!accepted) {
        // Kept for the next upload, which comes on its own after a back-off.
        std::lock_guard lock(mutex_);
        // One pending retry is enough: an upload() that fails while a retry is waiting adds no
        // second timer.
        if (retryScheduled_) return;
        retryScheduled_ = true;
        Weak<MarketingAnalytics> weak = std::static_pointer_cast<MarketingAnalytics>(shared_from_this());
        uploadQueue_->after(collector_->retryDelayAfterFailure(), [weak] {
            auto kit = weak.lock();
            if (!kit) return;
            {
                std::lock_guard lock(kit->mutex_);
                // Cleared before the new attempt, so that a further failure can schedule the next
                // retry.
                kit->retryScheduled_ = false;
            }
            kit->uploadNow();
        });
        return;
    }
    collector_->deliveryAcknowledged();
    // One transaction for everything the batch held. After a first failed statement the rest are
    // skipped and false is returned. A batch with sessions only has lastEvent at 0, which matches
    // no event, as ids start at 1.
    db->inTransaction([&](SQLiteDatabase& d) {
        bool ok = d.execute("DELETE FROM events WHERE id <= ?", {lastEvent});
        for (const auto& uuid : sessions) ok = ok && d.execute("DELETE FROM sessions WHERE uuid = ?", {uuid});
        return ok;
    });
}

std::vector<Array> MarketingAnalytics::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

void MarketingAnalytics::tagEvent(const std::string& name, const Dictionary& attributes) {
    // One text-only copy serves both the in-memory record and the stored row, so the two agree.
    Dictionary texts;
    for (const auto& [key, value] : attributes)
        if (!value.isNull()) texts.set(key, value.stringValue());
    std::lock_guard lock(mutex_);
    events_.push_back({name, texts, session_});
    queueRow("event", name, texts);
    auto trigger = triggers_.find(name);
    if (trigger != triggers_.end()) {
        // Replaces a message that has not been dismissed yet: only the latest one triggered is
        // current.
        message_ = InAppMessage{trigger->second, name};
        storeCampaign("inApp", trigger->second, Dictionary{{"trigger", name}});
    }
}

void MarketingAnalytics::tagScreen(const std::string& name) {
    std::lock_guard lock(mutex_);
    screens_.push_back(name);
    queueRow("screen", name, Value());
}

std::vector<MarketingAnalytics::TaggedEvent> MarketingAnalytics::events() const {
    // The list is copied under the lock, so the caller can walk it while other threads go on
    // tagging.
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> MarketingAnalytics::screens() const {
    std::lock_guard lock(mutex_);
    return screens_;
}

bool MarketingAnalytics::setCustomDimension(int index, std::optional<std::string> value) {
    if (index < 0 || index >= kCustomDimensionCount) return false;
    std::lock_guard lock(mutex_);
    if (value)
        dimensions_[index] = *value;
    else
        dimensions_.erase(index);
    // Clearing queues a row as well, with null details, so the receiver learns that the dimension
    // was emptied. The index travels as the row's name.
    queueRow("dimension", std::to_string(index), value ? Value(*value) : Value());
    return true;
}

std::map<int, std::string> MarketingAnalytics::customDimensions() const {
    std::lock_guard lock(mutex_);
    return dimensions_;
}

void MarketingAnalytics::setLocation(double latitude, double longitude) {
    std::lock_guard lock(mutex_);
    location_ = std::make_pair(latitude, longitude);
    // Memory keeps only the latest position, while each call adds a row of its own.
    queueRow("location", "location", Dictionary{{"lat", latitude}, {"long", longitude}});
}

std::optional<std::pair<double, double>> MarketingAnalytics::location() const {
    std::lock_guard lock(mutex_);
    return location_;
}

void MarketingAnalytics::setProfileAttribute(const std::string& name, Value value) {
    // Handed on before the lock is taken: deleteProfileAttribute() locks mutex_ itself, and a
    // std::mutex must not be locked twice by one thread.
    if (value.isNull()) {
        deleteProfileAttribute(name);
        return;
    }
    std::lock_guard lock(mutex_);
    changeProfile({ProfileChange::Kind::Set, name, std::move(value)});
}

void MarketingAnalytics::incrementProfileAttribute(const std::string& name, std::int64_t by) {
    std::lock_guard lock(mutex_);
    changeProfile({ProfileChange::Kind::Increment, name, Value(), by});
}

void MarketingAnalytics::deleteProfileAttribute(const std::string& name) {
    std::lock_guard lock(mutex_);
    changeProfile({ProfileChange::Kind::Delete, name, Value()});
}

void MarketingAnalytics::addProfileAttributesToSet(const std::string& name, const Array& values) {
    std::lock_guard lock(mutex_);
    changeProfile({ProfileChange::Kind::AddToSet, name, Value(values)});
}

void MarketingAnalytics::removeProfileAttributesFromSet(const std::string& name, const Array& values) {
    std::lock_guard lock(mutex_);
    changeProfile({ProfileChange::Kind::RemoveFromSet, name, Value(values)});
}

Dictionary MarketingAnalytics::profileAttributes() const {
    Ref<SQLiteQueue> db;
    {
        std::lock_guard lock(mutex_);
        if (!profileRestored_) db = db_;
    }
    // Run outside mutex_, because the read-back needs that lock to finish. An empty block is
    // enough to wait for it; once restored, or without a database, db is null and nothing is
    // waited for.
    if (db) db->inDatabase([](SQLiteDatabase&) {});  // the read-back is queued ahead
    std::lock_guard lock(mutex_);
    return profile_;
}

void MarketingAnalytics::setPushToken(const Data& token) {
    std::lock_guard lock(mutex_);
    pushToken_ = hex(token);
    queueRow("pushToken", "pushToken", Value());  // the token itself stays out of the queue
}

std::optional<std::string> MarketingAnalytics::pushToken() const {
    std::lock_guard lock(mutex_);
    return pushToken_;
}

bool MarketingAnalytics::handlePushNotificationOpened(const Dictionary& payload) {
    std::string campaign;
    // A campaign that is not text, or is empty, counts as none: the opening is still recorded, but
    // no campaign is stored, no event is tagged and the result is false.
    if (const Value* c = payload.find("campaign"); c && c->text()) campaign = *c->text();
    {
        // The scope ends the lock before tagEvent() below, which takes it again.
        std::lock_guard lock(mutex_);
        pushes_.push_back(payload);
        if (!campaign.empty()) storeCampaign("push", campaign, payload);
    }
    if (campaign.empty()) return false;
    // Going through tagEvent() means that a trigger set for "Push Opened" raises its in-app
    // message here too.
    tagEvent("Push Opened", Dictionary{{"campaign", campaign}});
    return true;
}

std::vector<Dictionary> MarketingAnalytics::openedPushNotifications() const {
    std::lock_guard lock(mutex_);
    return pushes_;
}

bool MarketingAnalytics::handleTestModeURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    testModeURLs_.push_back(url);
    if (hostOf(url) != "testMode") return false;
    testMode_ = queryValue(url, "enabled") != "false";
    return true;
}

bool MarketingAnalytics::isTestModeEnabled() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

std::vector<std::string> MarketingAnalytics::testModeURLs() const {
    std::lock_guard lock(mutex_);
    return testModeURLs_;
}

void MarketingAnalytics::setInAppMessageTrigger(const std::string& eventName, const std::string& campaign) {
    std::lock_guard lock(mutex_);
    // One campaign per event name, the last one set. Events tagged earlier are not looked at
    // again.
    triggers_[eventName] = campaign;
}

std::optional<MarketingAnalytics::InAppMessage> MarketingAnalytics::currentInAppMessage() const {
    std::lock_guard lock(mutex_);
    return message_;
}

void MarketingAnalytics::dismissCurrentInAppMessage() {
    std::lock_guard lock(mutex_);
    // Counts calls, including those made when no message is showing.
    ++dismissCalls_;
    message_.reset();
}

int MarketingAnalytics::inAppDismissCalls() const {
    std::lock_guard lock(mutex_);
    return dismissCalls_;
}

std::vector<Dictionary> MarketingAnalytics::rows(const std::string& sql) const {
    Ref<SQLiteQueue> db;
    {
        // Only the pointer is fetched under the lock. The query then waits its turn on the
        // database queue, so it sees the writes queued before it; a failed query gives an empty
        // result.
        std::lock_guard lock(mutex_);
        db = db_;
    }
    std::vector<Dictionary> result;
    if (!db) return result;
    db->inDatabase([&](SQLiteDatabase& d) {
        if (auto rs = d.query(sql))
            while (rs->next()) result.push_back(rs->rowDictionary());
    });
    return result;
}

std::vector<Dictionary> MarketingAnalytics::storedEvents() const {
    auto result = rows("SELECT session, kind, name, details, time FROM events ORDER BY id");
    for (auto& row : result) row.set("details", fromJSON(row.get("details")));
    return result;
}

std::vector<Dictionary> MarketingAnalytics::storedSessions() const {
    return rows("SELECT uuid, opened, closed FROM sessions ORDER BY opened");
}

std::vector<Dictionary> MarketingAnalytics::storedCampaigns() const {
    auto result = rows("SELECT source, campaign, payload, time FROM campaigns ORDER BY id");
    for (auto& row : result) row.set("payload", fromJSON(row.get("payload")));
    return result;
}

// Decodes with fromJSON() rather than fromStored(), so a date appears in its stored {"date":
// seconds} form.
Dictionary MarketingAnalytics::storedProfile() const {
    Dictionary profile;
    for (const auto& row : rows("SELECT name, value FROM profile ORDER BY name"))
        profile.set(row.get("name").stringValue(), fromJSON(row.get("value")));
    return profile;
}

// The query's result does not matter: rows() returns only after the blocks queued ahead of it have
// run, or at once without a database.
void MarketingAnalytics::waitForDatabase() const { rows("SELECT 1"); }

}  // namespace os::kit
