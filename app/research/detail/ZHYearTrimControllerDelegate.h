#pragma once
class ZHYearTrimController;

// Told when the year/trim picker closes; the delegate reads the picker's result.
class ZHYearTrimControllerDelegate {
public:
    virtual ~ZHYearTrimControllerDelegate() = default;
    virtual void yearTrimControllerWasDismissed(ZHYearTrimController& controller) = 0;
};
