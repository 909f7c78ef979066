/*
 * Stores a tab's display values behind plain getters and setters; a setter changes the stored
 * value and notifies nobody, so code that draws the tab has to read the item again.
 */
#pragma once
// A tab's title, images, tag and badge.

#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Image.h"

namespace os {

class TabBarItem : public Object {
public:
    TabBarItem() = default;
    // The selected image starts null and the item enabled; neither can be given here.
    TabBarItem(std::string title, Ref<Image> image, long tag) : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    Ref<Image> image() const { return image_; }
    void setImage(Ref<Image> i) { image_ = std::move(i); }
    Ref<Image> selectedImage() const { return selectedImage_; }
    void setSelectedImage(Ref<Image> i) { selectedImage_ = std::move(i); }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    std::optional<std::string> badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> b) { badge_ = std::move(b); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    std::string title_;
    Ref<Image> image_;
    Ref<Image> selectedImage_;
    long tag_ = 0;
    // No value and an empty string are separate states; setting std::nullopt removes the badge.
    std::optional<std::string> badge_;
    bool enabled_ = true;
};

}  // namespace os
