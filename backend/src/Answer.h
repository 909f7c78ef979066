#pragma once

#include <map>
#include <string>

namespace backend {

// A reply computed by a route, before any scripting is applied.
struct Answer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::map<std::string, std::string> headers;

    static Answer text(std::string body, std::string contentType = "text/plain; charset=utf-8");
    static Answer bytes(std::string body, std::string contentType);
    // A JSON error object {"error": message} with the given status.
    static Answer error(int status, const std::string& message);
};

}  // namespace backend
