#pragma once
// One photo, video, spin, panorama or colour swatch, with its renditions (the same picture at
// several widths) as two parallel lists of paths and widths.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/net/URL.h"

class ZVVehicleMediaList;

class ZVVehicleMedia : public os::Object {
public:
    static os::Ref<ZVVehicleMedia> vehicleMedia() { return os::make<ZVVehicleMedia>(); }

    // Class codes: 0 "PHOTOS", 1 "VIDEO" (and any other text), 2 "SPIN", 3 "PANO", 4 "COLOR";
    // the text is compared without regard to case.
    static std::int64_t typeFromString(const std::optional<std::string>& text);
    static std::string typeToString(std::int64_t type);
    // nullopt for a size name ("E", "T", "ST", "396x249", "300x189"); else the text's integer value.
    static std::optional<long> widthForSize(const std::string& size);

    os::Ref<ZVVehicleMediaList> parent() const { return parent_.lock(); }
    void setParent(const os::Ref<ZVVehicleMediaList>& v) { parent_ = v; }
    const std::optional<std::string>& contentId() const { return contentId_; }
    void setContentId(std::optional<std::string> v) { contentId_ = std::move(v); }
    const std::optional<std::string>& caption() const { return caption_; }
    void setCaption(std::optional<std::string> v) { caption_ = std::move(v); }
    const std::optional<std::string>& typeAbbreviation() const { return typeAbbreviation_; }
    void setTypeAbbreviation(std::optional<std::string> v) { typeAbbreviation_ = std::move(v); }
    const std::optional<std::string>& source() const { return source_; }
    void setSource(std::optional<std::string> v) { source_ = std::move(v); }
    std::int64_t order() const { return order_; }
    void setOrder(std::int64_t v) { order_ = v; }
    const std::optional<std::string>& videoLocation() const { return videoLocation_; }
    void setVideoLocation(std::optional<std::string> v) { videoLocation_ = std::move(v); }
    const std::optional<std::string>& brightcoveVideoId() const { return brightcoveVideoId_; }
    void setBrightcoveVideoId(std::optional<std::string> v) { brightcoveVideoId_ = std::move(v); }
    const std::optional<std::string>& videoId() const { return videoId_; }
    void setVideoId(std::optional<std::string> v) { videoId_ = std::move(v); }
    const std::optional<std::vector<std::string>>& authorNames() const { return authorNames_; }
    void setAuthorNames(std::optional<std::vector<std::string>> v) { authorNames_ = std::move(v); }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t v) { type_ = v; }
    const std::vector<std::string>& assetPaths() const { return assetPaths_; }
    const std::vector<long>& assetWidths() const { return assetWidths_; }

    // Best renditions for widths 350, 700 and 1000; nullopt without paths.
    std::optional<std::string> thumbnailPath() const { return pathForWidth(350); }
    std::optional<std::string> mediumPath() const { return pathForWidth(700); }
    std::optional<std::string> enlargedPath() const { return pathForWidth(1000); }
    // The display width times the screen scale (and 2 again with retina), cut to a whole number.
    std::optional<std::string> pathForSizeRetina(double width, bool retina) const;
    // The rendition for a target width: an equal width, else the first greater, else the last.
    std::optional<std::string> pathForWidth(long target) const;
    std::optional<std::string> pathWithSuffix(const std::string& suffix) const;
    std::optional<std::string> pathForExtension(const std::string& extension) const;
    bool isVideo() const { return brightcoveVideoId_ && !brightcoveVideoId_->empty(); }
    os::Ref<os::URL> videoURL() const;
    bool isPano() const { return type_ == 3; }
    bool isSpin() const { return type_ == 2; }
    std::string authorNameString() const;

    // Renditions from parallel lists of paths and size texts, in input order.
    void addPathAndWidths(const std::vector<std::string>& paths, const std::vector<std::optional<std::string>>& sizes);
    // Renditions from parallel lists of paths and known widths, in input order.
    void setRenditions(std::vector<std::string> paths, std::vector<long> widths) {
        assetPaths_ = std::move(paths);
        assetWidths_ = std::move(widths);
    }
    // Renditions from paths alone: sorted by the number after the last "_", widths from the names.
    void addPaths(const std::vector<std::string>& paths);

    std::string className() const override { return "ZVVehicleMedia"; }

private:
    os::Weak<ZVVehicleMediaList> parent_;
    std::optional<std::string> contentId_, caption_, typeAbbreviation_, source_;
    std::int64_t order_ = 0;
    std::optional<std::string> videoLocation_, brightcoveVideoId_, videoId_;
    std::optional<std::vector<std::string>> authorNames_;
    std::int64_t type_ = 0;
    std::vector<std::string> assetPaths_;
    std::vector<long> assetWidths_;
};
