#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/src/Answer.h"
#include "backend/src/RecordedRequest.h"

namespace backend {

// What a route sees of a request.
struct Exchange {
    const RecordedRequest& request;
    std::map<std::string, std::string> captures;  // from "{name}" segments, decoded
    std::string baseUrl;                          // "http://host:port" as the client addressed us

    const std::string& capture(const std::string& name) const;
    std::string param(const std::string& key, const std::string& fallback = "") const;
};

using RouteHandler = std::function<Answer(const Exchange&)>;

// Routes by method and decoded path segments. A pattern segment is literal text or holds one
// "{name}" capture with optional literal text around it ("{name}.json"). A trailing "/" is
// ignored. When several routes match, the one with the most literal segments wins.
class Router {
public:
    void add(const std::string& method, const std::string& pattern, RouteHandler handler);
    // Called for GET requests no route matches (images by file name).
    void setFallback(RouteHandler handler);

    // nullopt when nothing matches the path; a 405 answer when only the method differs.
    std::optional<Answer> dispatch(const RecordedRequest& request, const std::string& baseUrl) const;

private:
    struct Segment {
        std::string prefix;
        std::string name;  // empty: literal segment (prefix holds the text)
        std::string suffix;
    };
    struct Route {
        std::string method;
        std::vector<Segment> segments;
        int literals = 0;
        RouteHandler handler;
    };
    static bool match(const Route& route, const std::vector<std::string>& parts,
                      std::map<std::string, std::string>& captures);

    std::vector<Route> routes_;
    RouteHandler fallback_;
};

}  // namespace backend
