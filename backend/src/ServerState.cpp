/*
 * Keeps the accounts, saved items, short links, A/B routes and analytics batches of one server
 * instance in in-memory maps that share a single mutex. Every public method locks that mutex for
 * its whole body and returns copies rather than references, so a caller can keep a result while
 * other threads go on changing the maps. Ids, tokens and link codes come from arithmetic on a
 * counter or a hash instead of a random source, which makes the same sequence of calls yield the
 * same values. All change dates come from one clock helper that expects the lock to be held
 * already.
 */
#include "backend/src/ServerState.h"

#include <chrono>
#include <cstdio>

namespace backend {

namespace {

// The multiplication and the shift-xor mix the number, then the last digits characters of the
// 16-character hex form are kept: digits = 6 takes the substring from position 10. digits must not
// exceed 16, or the start position would wrap around.
std::string hexId(std::uint64_t n, int digits) {
    // Spread consecutive numbers so ids look random but stay reproducible.
    std::uint64_t x = (n + 1) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(x));
    return std::string(buf).substr(16 - digits);
}

}  // namespace

// Does not lock, because the calling methods already hold mutex_ and std::mutex cannot be locked
// twice by one thread. When the clock has not moved on or has gone back, the previous value plus
// one is used: after 1000, another reading of 1000 yields 1001.
std::int64_t ServerState::nowMs() {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    lastMs_ = std::max<std::int64_t>(now, lastMs_ + 1);
    return lastMs_;
}

Json ServerState::createUser(const Json& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string authId = body.value("authId", "");
    // Only a body with "authToken" counts as a login that may return an existing profile. Without
    // it a new account is made even if the authId is already known.
    if (body.contains("authToken")) {
        for (auto& [id, user] : users_) {
            if (user.profile.value("authId", "") == authId) return user.profile;
        }
    }
    std::uint64_t n = ++counter_;
    std::int64_t now = nowMs();
    // The name and email fields start as explicit nulls, so the keys are present in the reply
    // before updateUser fills them.
    Json profile = {{"id", "u-" + hexId(n, 6)},
                    {"zemvaleToken", "tok-" + hexId(n * 7919, 8)},
                    {"authId", authId},
                    {"authType", body.value("authType", "SESSION")},
                    {"firstName", nullptr},
                    {"lastName", nullptr},
                    {"email", nullptr},
                    {"dateCreated", now},
                    {"dateModified", now}};
    users_[profile["id"].get<std::string>()].profile = profile;
    return profile;
}

ServerState::Access ServerState::checkUser(const std::string& id, const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = users_.find(id);
    if (it == users_.end()) return Access::UnknownUser;
    // An empty token is refused even if the stored profile has none, since the value() default
    // would otherwise equal it.
    return it->second.profile.value("zemvaleToken", "") == token && !token.empty() ? Access::Ok : Access::BadToken;
}

std::optional<Json> ServerState::user(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = users_.find(id);
    if (it == users_.end()) return std::nullopt;
    return it->second.profile;
}

std::optional<Json> ServerState::updateUser(const std::string& id, const Json& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = users_.find(id);
    if (it == users_.end()) return std::nullopt;
    Json& profile = it->second.profile;
    // Only these keys are copied, so a client cannot change its id, token or creation date through
    // the body. A key that is absent keeps its value.
    for (const char* key : {"authId", "authType", "firstName", "lastName", "email"}) {
        if (body.contains(key)) profile[key] = body[key];
    }
    profile["dateModified"] = nowMs();
    return profile;
}

bool ServerState::deleteUser(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The saved items live inside the User entry and go with it.
    return users_.erase(id) > 0;
}

void ServerState::adoptUser(const std::string& id, const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A known id keeps its stored profile and token; adoption never overwrites an account.
    if (users_.count(id)) return;
    std::int64_t now = nowMs();
    users_[id].profile = {{"id", id},          {"zemvaleToken", token}, {"authId", ""},
                          {"authType", "SESSION"}, {"firstName", nullptr}, {"lastName", nullptr},
                          {"email", nullptr},  {"dateCreated", now},    {"dateModified", now}};
}

Json ServerState::saveItems(const std::string& userId, const Json& items) {
    std::lock_guard<std::mutex> lock(mutex_);
    Json out = Json::array();
    User& user = users_[userId];
    for (const Json& item : items) {
        // Entries without a usable inventoryId are skipped silently, so the reply can be shorter
        // than the request.
        if (!item.is_object() || !item.contains("inventoryId") || item["inventoryId"].is_null()) continue;
        std::int64_t now = nowMs();
        Json* existing = nullptr;
        // The search includes items marked deleted, so saving such a listing again revives it
        // under its old id. An inventoryId repeated within one batch updates the entry made
        // moments earlier and appears twice in the reply, with versions 1 and 2 for a new item.
        for (Json& stored : user.items) {
            if (stored["inventoryId"] == item["inventoryId"]) existing = &stored;
        }
        if (existing) {
            // These three must be read before the assignment below, which replaces the whole
            // object with the client's data.
            std::string id = (*existing)["id"];
            auto created = (*existing)["dateCreated"];
            int version = (*existing).value("version", 1);
            *existing = item;
            (*existing)["id"] = id;
            (*existing)["dateCreated"] = created;
            (*existing)["version"] = version + 1;
        } else {
            user.items.push_back(item);
            // The pointer is valid only until the next push_back, which may move the vector's
            // storage; it is looked up afresh for each item.
            existing = &user.items.back();
            (*existing)["id"] = "s-" + hexId(++counter_, 8);
            (*existing)["dateCreated"] = now;
            (*existing)["version"] = 1;
        }
        (*existing)["userId"] = userId;
        (*existing)["deleted"] = false;
        (*existing)["dateModified"] = now;
        out.push_back(*existing);
    }
    return out;
}

std::optional<Json> ServerState::deleteItem(const std::string& userId, const std::string& itemId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = users_.find(userId);
    if (it == users_.end()) return std::nullopt;
    for (Json& stored : it->second.items) {
        if (stored.value("id", "") != itemId) continue;
        // Deletion only sets a mark, so that items() can still report it to a client asking for
        // deleted entries. Deleting again returns the item unchanged, without a new version or
        // date.
        if (!stored.value("deleted", false)) {
            stored["deleted"] = true;
            stored["version"] = stored.value("version", 1) + 1;
            stored["dateModified"] = nowMs();
        }
        return stored;
    }
    return std::nullopt;
}

Json ServerState::items(const std::string& userId, bool showDeleted, std::optional<std::int64_t> since) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Json out = Json::array();
    auto it = users_.find(userId);
    if (it == users_.end()) return out;
    for (const Json& stored : it->second.items) {
        if (!showDeleted && stored.value("deleted", false)) continue;
        // The bound is exclusive: with since = 1000 an item dated 1000 is left out and one dated
        // 1001 is returned. A client can therefore pass the newest date it has seen, as no two
        // changes get the same stamp.
        if (since && stored.value("dateModified", std::int64_t{0}) <= *since) continue;
        out.push_back(stored);
    }
    return out;
}

std::string ServerState::shorten(const std::string& longUrl) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A URL that already has a code keeps it, so shortening is repeatable.
    for (const auto& [code, url] : links_) {
        if (url == longUrl) return code;
    }
    // 57 characters, matching the divisor below; the two must change together.
    static const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : longUrl) h = (h ^ c) * 1099511628211ull;
    std::string code;
    do {
        code.clear();
        std::uint64_t x = h + links_.size();
        // Writes x as six base-57 digits, lowest first: x = 58 gives 1, 1, 0, 0, 0, 0, which is
        // "BBAAAA".
        for (int i = 0; i < 6; ++i, x /= 57) code.push_back(alphabet[x % 57]);
        // If the code is taken, the next round tries the following number until a free one turns
        // up.
        ++h;
    } while (links_.count(code));
    links_[code] = longUrl;
    return code;
}

std::optional<std::string> ServerState::expand(const std::string& code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = links_.find(code);
    if (it == links_.end()) return std::nullopt;
    return it->second;
}

void ServerState::setAbRoute(const std::string& campaign, const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    abRoutes_[campaign] = url;
}

std::optional<std::string> ServerState::abRoute(const std::string& campaign) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = abRoutes_.find(campaign);
    if (it == abRoutes_.end()) return std::nullopt;
    return it->second;
}

void ServerState::clearAbRoutes() {
    std::lock_guard<std::mutex> lock(mutex_);
    abRoutes_.clear();
}

void ServerState::collect(const std::string& kit, Json batch) {
    std::lock_guard lock(mutex_);
    batches_[kit].push_back(std::move(batch));
}

std::vector<Json> ServerState::collected(const std::string& kit) const {
    std::lock_guard lock(mutex_);
    auto found = batches_.find(kit);
    // A kit that has sent nothing gives an empty list; find() avoids adding an entry for it.
    return found == batches_.end() ? std::vector<Json>{} : found->second;
}

void ServerState::clearCollected() {
    std::lock_guard lock(mutex_);
    batches_.clear();
}

}  // namespace backend
