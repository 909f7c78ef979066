#pragma once
// Told by the style selection screen after it has set the vehicle's selected style.

class ZVStyleSelectionDelegate {
public:
    virtual ~ZVStyleSelectionDelegate() = default;
    virtual void styleChanged() = 0;
};
