/*
 * Keeps the asset it shows, requests the picture when the asset is set and cancels pending
 * downloads before the cell is reused.
 */
#pragma once
// A related video of a technology: its picture.
#include "os/ui/TableViewCell.h"

class ZCVideoAsset;

class ZHTechVideoCell : public os::TableViewCell {
public:
    using os::TableViewCell::TableViewCell;
    const os::Ref<ZCVideoAsset>& videoAsset() const { return videoAsset_; }
    void setVideoAsset(os::Ref<ZCVideoAsset> asset);
    void prepareForReuse() override;
    std::string className() const override { return "ZHTechVideoCell"; }

private:
    os::Ref<ZCVideoAsset> videoAsset_;
};
