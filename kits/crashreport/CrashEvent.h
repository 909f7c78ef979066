#pragma once
// One analytics event handed to the crash reporter: a content view, a search or a share.
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace os::kit {

struct CrashEvent {
    enum class Kind { ContentView, Search, Share };
    Kind kind = Kind::ContentView;
    std::optional<std::string> name;
    std::optional<std::string> contentType;
    std::optional<std::string> contentId;
    std::optional<std::string> method;  // share only
    std::optional<std::string> query;   // search only
    Dictionary attributes;              // attributes without a value are left out
    bool onMainThread = false;
    double time = 0;

    Value toValue() const;
    static const char* kindName(Kind kind);  // "contentView", "search", "share"
};

// What the uncaught-exception handler wrote down before the process ended.
struct CrashRecord {
    std::string name;
    std::string reason;
    double time = 0;
    std::vector<std::string> recentLog;  // the custom log lines at the time of the crash
    std::string path;                    // the record's file in the sandbox
};

}  // namespace os::kit
