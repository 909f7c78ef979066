/*
 * Turns an event into the dictionary that the reporter queues as a JSON line. An unset optional
 * field leaves no key, while kind, attributes and time are written for each event; onMainThread
 * stays in memory.
 */
#include "kits/crashreport/CrashEvent.h"

namespace os::kit {

const char* CrashEvent::kindName(Kind kind) {
    switch (kind) {
        case Kind::ContentView: return "contentView";
        case Kind::Search: return "search";
        case Kind::Share: return "share";
    }
    return "contentView";
}

Value CrashEvent::toValue() const {
    Dictionary d;
    d.set("kind", kindName(kind));
    auto put = [&](const char* key, const std::optional<std::string>& v) {
        if (v) d.set(key, *v);
    };
    put("name", name);
    put("contentType", contentType);
    put("contentId", contentId);
    put("method", method);
    put("query", query);
    d.set("attributes", attributes);
    d.set("time", time);
    return d;
}

}  // namespace os::kit
