#pragma once
// What the host of a ZIP block hears: a new ZIP code is in force, or the edit ended without one.

class ZVZipViewDelegate {
public:
    virtual ~ZVZipViewDelegate() = default;
    virtual void didUpdateZipCode() = 0;
    // Optional.
    virtual void didCancelZipCode() {}
};
