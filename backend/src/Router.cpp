/*
 * Picks the handler for a request by comparing its path, segment by segment, with the registered
 * patterns. Registration compiles each pattern into segments and counts the literal ones; dispatch
 * tries every route, prefers the most literal match and passes the captured text to the handler in
 * an Exchange. When no route matches the path, a fallback may answer GET and HEAD requests.
 */
#include "backend/src/Router.h"

#include "backend/src/Query.h"

namespace backend {

// Returns a reference, so a missing name needs the static empty string, which outlives the call.
const std::string& Exchange::capture(const std::string& name) const {
    static const std::string empty;
    auto it = captures.find(name);
    return it == captures.end() ? empty : it->second;
}

// The fallback applies only when the key is absent; "key=" yields an empty string.
std::string Exchange::param(const std::string& key, const std::string& fallback) const {
    return request.param(key).value_or(fallback);
}

void Router::add(const std::string& method, const std::string& pattern, RouteHandler handler) {
    Route route;
    route.method = method;
    route.handler = std::move(handler);
    for (const std::string& part : Query::segments(pattern)) {
        Segment seg;
        auto open = part.find('{');
        auto close = part.find('}');
        // A segment may mix fixed text with one capture: "img{id}.png" splits into prefix "img",
        // name "id" and suffix ".png". Such a segment does not count as literal.
        if (open != std::string::npos && close != std::string::npos && close > open) {
            seg.prefix = part.substr(0, open);
            seg.name = part.substr(open + 1, close - open - 1);
            seg.suffix = part.substr(close + 1);
        } else {
            seg.prefix = part;
            ++route.literals;
        }
        route.segments.push_back(std::move(seg));
    }
    routes_.push_back(std::move(route));
}

void Router::setFallback(RouteHandler handler) { fallback_ = std::move(handler); }

bool Router::match(const Route& route, const std::vector<std::string>& parts,
                   std::map<std::string, std::string>& captures) {
    if (route.segments.size() != parts.size()) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Segment& seg = route.segments[i];
        const std::string& part = parts[i];
        if (seg.name.empty()) {
            if (part != seg.prefix) return false;
            continue;
        }
        // The capture needs at least one character, and this check also stops prefix and suffix
        // from overlapping and the subtractions below from wrapping. With "img{id}.png",
        // "img7.png" has exactly the minimum 8 characters and captures "7".
        if (part.size() < seg.prefix.size() + seg.suffix.size() + 1) return false;
        if (part.compare(0, seg.prefix.size(), seg.prefix) != 0) return false;
        if (part.compare(part.size() - seg.suffix.size(), seg.suffix.size(), seg.suffix) != 0) return false;
        captures[seg.name] = part.substr(seg.prefix.size(), part.size() - seg.prefix.size() - seg.suffix.size());
    }
    return true;
}

std::optional<Answer> Router::dispatch(const RecordedRequest& request, const std::string& baseUrl) const {
    // Splits the raw target rather than the decoded path, so "%2F" inside a segment does not
    // create another one.
    std::string rawPath = request.target.substr(0, request.target.find('?'));
    std::vector<std::string> parts = Query::segments(rawPath);
    const Route* best = nullptr;
    std::map<std::string, std::string> bestCaptures;
    bool pathMatched = false;
    for (const Route& route : routes_) {
        std::map<std::string, std::string> captures;
        if (!match(route, parts, captures)) continue;
        pathMatched = true;
        bool head = request.method == "HEAD" && route.method == "GET";
        if (route.method != request.method && !head) continue;
        // The strict comparison lets the route added first win a tie, so registration order
        // matters between equally literal patterns.
        if (!best || route.literals > best->literals) {
            best = &route;
            bestCaptures = std::move(captures);
        }
    }
    if (best) {
        Exchange exchange{request, std::move(bestCaptures), baseUrl};
        return best->handler(exchange);
    }
    // Reached when the path fits some route but the method fits none; the fallback is not tried
    // then.
    if (pathMatched) return Answer::error(405, "method not allowed");
    if (fallback_ && (request.method == "GET" || request.method == "HEAD")) {
        Exchange exchange{request, {}, baseUrl};
        Answer answer = fallback_(exchange);
        // A 404 from the fallback is turned into nullopt, leaving the caller to decide the reply
        // as if nothing had matched.
        if (answer.status != 404) return answer;
    }
    return std::nullopt;
}

}  // namespace backend
