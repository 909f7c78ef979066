#pragma once
// Keeps secrets and personal data out of log lines. In a line, the values of the keys "fname",
// "lname", "email", "phone", "zemvale_token", "access_token" and "password" become "<masked>"
// wherever the key stands as a query parameter ("?key=v", "&key=v"), as an entry of a printed dictionary
// ("key = v;", "\"key\": \"v\"") or as a tracking pair ("key|v", "key%7Cv"), and every e-mail
// address becomes "<masked>".
#include <optional>
#include <string>
#include <string_view>

#include "kits/logging/LogFormatter.h"

class ZVLogMasking {
public:
    static constexpr const char* kMask = "<masked>";
    static std::string maskedText(std::string_view text);
};

// A formatter that masks a message's text and then hands it to `inner` (the bare masked text
// without one). The shell puts one in front of every logger it attaches.
class ZVMaskingLogFormatter : public os::kit::LogFormatter {
public:
    explicit ZVMaskingLogFormatter(os::Ref<os::kit::LogFormatter> inner = nullptr) : inner_(std::move(inner)) {}
    std::optional<std::string> formatLogMessage(const os::kit::LogMessage& message) override;

private:
    os::Ref<os::kit::LogFormatter> inner_;
};
