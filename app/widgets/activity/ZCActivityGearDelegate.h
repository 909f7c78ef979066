#pragma once
class ZCActivityGear;

// Told of a tap on a gear in the retry state.
class ZCActivityGearDelegate {
public:
    virtual ~ZCActivityGearDelegate() = default;
    virtual void activityGearRetryTapped(ZCActivityGear& gear) = 0;
};
