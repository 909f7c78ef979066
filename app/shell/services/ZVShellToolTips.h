#pragma once
// The tool-tip repository: the what's-new question the phone root asks, and the first-use
// tooltip mark other screens keep. The shell provides it (ZVToolTipRepository).
class ZVShellToolTips {
public:
    static constexpr const char* kName = "ZVShellToolTips";
    virtual ~ZVShellToolTips() = default;
    virtual bool shouldShowWhatIsNewSlides() = 0;
    virtual void updateLastVersionIntroduced() = 0;
    virtual bool shouldShowWhatIsNewAlert() = 0;
    virtual bool toolTipsShown() = 0;
    virtual void setToolTipsShown() = 0;
};
