#pragma once
// The named colour palette and the appearance skin.
class ZVShellAppearance {
public:
    static constexpr const char* kName = "ZVShellAppearance";
    virtual ~ZVShellAppearance() = default;
    virtual void setUpColourPalette() = 0;
    virtual void applySkin(int skin) = 0;
};
