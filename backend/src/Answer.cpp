/*
 * Builds replies with their body, type and status filled in; an error keeps the default JSON type.
 */
#include "backend/src/Answer.h"

#include <nlohmann/json.hpp>

namespace backend {

Answer Answer::text(std::string body, std::string contentType) {
    Answer a;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

Answer Answer::bytes(std::string body, std::string contentType) {
    return text(std::move(body), std::move(contentType));
}

Answer Answer::error(int status, const std::string& message) {
    Answer a;
    a.status = status;
    // With `replace`, invalid UTF-8 in the message becomes a replacement character; the default
    // handler would throw.
    a.body = nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return a;
}

}  // namespace backend
