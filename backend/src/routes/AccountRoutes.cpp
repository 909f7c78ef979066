// User accounts and saved listings.
#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// With exceptions switched off, malformed JSON becomes a discarded value that is neither object
// nor array, so the type checks in the handlers turn it into a 400.
Json parseBody(const Exchange& ex) { return Json::parse(ex.request.body, nullptr, false); }

// The token check shared by the account paths: nullopt when the request may go on.
std::optional<Answer> refuse(ServerState& state, const Exchange& ex, bool adoptUnknown) {
    std::string id = ex.capture("id"), token = ex.param("zemvale_token");
    if (token.empty()) return Answer::error(401, "missing token");
    // checkUser takes the lock and releases it before returning, so the account can still change
    // between this check and the handler's own call. That is why the handlers test the later
    // result again.
    switch (state.checkUser(id, token)) {
        case ServerState::Access::Ok:
            return std::nullopt;
        case ServerState::Access::BadToken:
            return Answer::error(401, "invalid token");
        case ServerState::Access::UnknownUser:
            // With adoptUnknown the id and the token sent become a new account, and the request
            // goes on as if it had been known. The inventory paths ask for this; the profile paths
            // answer 404.
            if (!adoptUnknown) return Answer::error(404, "no such user");
            state.adoptUser(id, token);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void Routes::installAccounts(Router& router, const RouteContext& context) {
    // The handlers keep this raw pointer, so the state must outlive the router.
    ServerState* state = &context.state;

    // This also matches the "{id}" pattern below, but wins by having one more literal segment.
    router.add("POST", "/api/users/v2", [state](const Exchange& ex) {
        Json body = parseBody(ex);
        // The order matters: get<std::string>() throws on a non-string, so the type is tested
        // first.
        if (!body.is_object() || !body.contains("authId") || !body["authId"].is_string() ||
            body["authId"].get<std::string>().empty()) {
            return Answer::error(400, "a JSON object with \"authId\" is required");
        }
        return json(state->createUser(body));
    });

    router.add("POST", "/api/users/{id}", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, false)) return *no;
        Json body = parseBody(ex);
        if (!body.is_object()) return Answer::error(400, "a JSON object is required");
        auto user = state->updateUser(ex.capture("id"), body);
        return user ? json(*user) : Answer::error(404, "no such user");
    });

    router.add("GET", "/api/users/{id}", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, false)) return *no;
        auto user = state->user(ex.capture("id"));
        return user ? json(*user) : Answer::error(404, "no such user");
    });

    router.add("DELETE", "/api/users/{id}", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, false)) return *no;
        // Read before the deletion, because the reply carries the profile that is about to vanish.
        auto user = state->user(ex.capture("id"));
        state->deleteUser(ex.capture("id"));
        return user ? json(*user) : Answer::error(404, "no such user");
    });

    router.add("POST", "/api/users/{id}/2.0/inventory", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, true)) return *no;
        Json body = parseBody(ex);
        if (!body.is_array()) return Answer::error(400, "a JSON array of saved items is required");
        return json(state->saveItems(ex.capture("id"), body));
    });

    router.add("DELETE", "/api/users/{id}/inventory/{itemId}", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, true)) return *no;
        // An item already marked deleted is still found, so a repeated DELETE gets the same item
        // and no 404.
        auto item = state->deleteItem(ex.capture("id"), ex.capture("itemId"));
        return item ? json(*item) : Answer::error(404, "no such saved item");
    });

    router.add("GET", "/api/users/{id}/inventory", [state](const Exchange& ex) {
        if (auto no = refuse(*state, ex, true)) return *no;
        bool showDeleted = lowerCase(ex.param("show_deleted", "false")) == "true";
        std::optional<std::int64_t> since;
        // When integer() yields no value, since stays unset and no date filter applies.
        if (auto s = integer(ex.param("since"))) since = *s;
        return json(state->items(ex.capture("id"), showDeleted, since));
    });
}

}  // namespace backend
