#pragma once
// A cell that can dim itself when its table is dimmed.
class ZCDimmable {
public:
    virtual ~ZCDimmable() = default;
    virtual void dim() = 0;
};
