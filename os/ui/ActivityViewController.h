#pragma once
// The share sheet: a modal list of the ways to share some items (texts), with Cancel. Choosing a
// way, or Cancel, reports the way's activity type (none for Cancel) and whether the share was
// completed to the completion handler, once; the presenter's presentation then ends. Tests end
// it through finishWithActivityType().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/ViewController.h"

namespace os {

class ActivityViewController : public ViewController {
public:
    using CompletionHandler = std::function<void(std::optional<std::string> activityType, bool completed)>;
    static constexpr const char* kActivityTypeMessage = "com.apple.UIKit.activity.Message";
    static constexpr const char* kActivityTypeMail = "com.apple.UIKit.activity.Mail";
    static constexpr const char* kActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";

    explicit ActivityViewController(std::vector<std::string> activityItems);

    const std::vector<std::string>& activityItems() const { return items_; }
    void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }
    // The ways offered, in order: Message, Mail, Copy.
    static const std::vector<std::pair<std::string, std::string>>& activities();

    // Reports to the handler once and dismisses the sheet; later calls are ignored.
    void finishWithActivityType(std::optional<std::string> activityType, bool completed);
    bool isFinished() const { return finished_; }

    void loadView() override;
    std::string className() const override { return "ActivityViewController"; }

private:
    std::vector<std::string> items_;
    CompletionHandler completion_;
    bool finished_ = false;
};

}  // namespace os
