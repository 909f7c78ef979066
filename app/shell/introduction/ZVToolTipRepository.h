#pragma once
// When the introduction slides (and a what's-new alert) are due, and whether the first-use
// tooltips have been shown; the state lives in user defaults ("lastVersionIntroduced",
// "ToolTipsShown"). Versions are "<short version>.<build>"; the major part is the text before
// the first ".".
#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVToolTipRepository : public os::Object {
public:
    static constexpr const char* kLastVersionIntroducedKey = "lastVersionIntroduced";
    static constexpr const char* kToolTipsShownKey = "ToolTipsShown";

    static os::Ref<ZVToolTipRepository> sharedInstance();

    // A stored value that is not a text reads as none.
    std::optional<std::string> lastVersionIntroduced() const;
    void updateLastVersionIntroduced();
    std::string formattedAppVersion() const;
    bool shouldShowWhatIsNewSlides() const;
    bool shouldShowWhatIsNewAlert() const;
    bool shouldShowFacebookSolicitation() const { return false; }
    bool toolTipsShown() const;
    void setToolTipsShown();

    std::string className() const override { return "ZVToolTipRepository"; }
};
