#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/src/DataStore.h"

namespace backend {

// What one server instance changes while it runs: user accounts, saved listings, short links
// A/B routes set by tests and the analytics batches collected. Kept in memory; every method is thread-safe.
class ServerState {
public:
    enum class Access { Ok, UnknownUser, BadToken };

    // Creates a session user from {"authId", "authType"[, "authToken"]}; a login body whose
    // authId is known returns that user.
    Json createUser(const Json& body);
    Access checkUser(const std::string& id, const std::string& token) const;
    std::optional<Json> user(const std::string& id) const;
    std::optional<Json> updateUser(const std::string& id, const Json& body);
    bool deleteUser(const std::string& id);
    // Makes an id and token known (a server restarted under a running application).
    void adoptUser(const std::string& id, const std::string& token);

    // Saves items (an array); returns the stored items for those with an "inventoryId".
    Json saveItems(const std::string& userId, const Json& items);
    std::optional<Json> deleteItem(const std::string& userId, const std::string& itemId);
    Json items(const std::string& userId, bool showDeleted, std::optional<std::int64_t> since) const;

    std::string shorten(const std::string& longUrl);
    std::optional<std::string> expand(const std::string& code) const;

    // The analytics collector: batches (JSON arrays) received per kit, in order of arrival.
    void collect(const std::string& kit, Json batch);
    std::vector<Json> collected(const std::string& kit) const;
    void clearCollected();

    void setAbRoute(const std::string& campaign, const std::string& url);
    std::optional<std::string> abRoute(const std::string& campaign) const;
    void clearAbRoutes();

private:
    std::int64_t nowMs();  // strictly increasing, so creation order shows in the dates

    struct User {
        Json profile;
        std::vector<Json> items;
    };
    mutable std::mutex mutex_;
    std::map<std::string, User> users_;
    std::map<std::string, std::string> links_;  // code -> long URL
    std::map<std::string, std::string> abRoutes_;
    std::map<std::string, std::vector<Json>> batches_;
    std::uint64_t counter_ = 0;
    std::int64_t lastMs_ = 0;
};

}  // namespace backend
