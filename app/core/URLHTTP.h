#pragma once
// Reading one query parameter of a URL.

#include <optional>
#include <string>
#include <string_view>

#include "os/net/URL.h"

// The value of the first parameter called `name` in the query (from the first "?" to the end of
// the absolute text): the name counts only right after "?" or "&" and before "=". The value runs
// to the next "&" or the end, not percent-decoded; no "?", no such parameter or an empty value
// give nullopt. «id» in «?userid=5&id=7» gives «7».
std::optional<std::string> valueForParameter(const os::URL& url, std::string_view name);
std::optional<std::string> valueForParameter(std::string_view absoluteURLText, std::string_view name);
