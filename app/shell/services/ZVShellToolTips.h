#pragma once
// The tool-tip repository's what's-new question, as the phone root asks it.
class ZVShellToolTips {
public:
    static constexpr const char* kName = "ZVShellToolTips";
    virtual ~ZVShellToolTips() = default;
    virtual bool shouldShowWhatIsNewSlides() = 0;
    virtual void updateLastVersionIntroduced() = 0;
};
