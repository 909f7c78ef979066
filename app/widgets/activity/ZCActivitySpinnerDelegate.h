#pragma once
class ZCActivitySpinner;

// Told of a tap on a spinner in the retry state.
class ZCActivitySpinnerDelegate {
public:
    virtual ~ZCActivitySpinnerDelegate() = default;
    virtual void activitySpinnerRetryTapped(ZCActivitySpinner& spinner) = 0;
};
