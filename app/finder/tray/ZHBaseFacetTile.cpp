/*
 * Draws facet tiles and registers the nibs that build them. makeFacetTile assembles a tile from a
 * picture and a label, and the configure methods then set its texts, pictures, highlight and
 * opacity from two lists: the available facets and the selected ones. Body types show their state
 * through three pictures, while other facets use the highlight, the opacity and a suffix on the
 * accessibility label. The nibs must be registered before a controller looks them up by name.
 */
#include "app/finder/tray/ZHBaseFacetTile.h"

#include <cctype>

#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

// Letters are lowered and spaces and punctuation fall away, so "Pickup Truck/4" becomes
// "pickuptruck4". Underscores stay, and so do bytes from 0x80 up, which keeps the parts of a UTF-8
// letter together.
std::string ZHBaseFacetTile::imageKey(const std::string& name) {
    std::string key;
    // unsigned char matters: isalnum and tolower are undefined for negative values, which a plain
    // char can hold for bytes from 0x80 up.
    for (unsigned char ch : name)
        if (std::isalnum(ch) || ch == '_' || ch >= 0x80) key += static_cast<char>(std::tolower(ch));
    return key;
}

void ZHBaseFacetTile::setSubviewsHighlighted(bool on) {
    for (const auto& view : subviews()) {
        if (auto label = std::dynamic_pointer_cast<os::Label>(view)) label->setHighlighted(on);
        if (auto image = std::dynamic_pointer_cast<os::ImageView>(view)) image->setHighlighted(on);
    }
}

void ZHBaseFacetTile::configureWithFacetAvailableFacetsSelectedFacets(const ZHFacet& facet, const ZHFacetList& available,
                                                                      const ZHFacetList& selected) {
    setIsAccessibilityElement(true);
    // Undoes the 0.3 that an unavailable facet sets below, in case the tile is configured again.
    setAlpha(1);
    auto image = imageView();
    auto title = titleLabel();
    if (image) image->setHidden(false);
    bool isAvailable = ZHFacetListContains(available, facet);
    bool isSelected = ZHFacetListContains(selected, facet);
    if (facet.facetType() == ZHFacetTypeType) {
        setAccessibilityLabel(facet.name());
        if (title) title->setHidden(true);
        std::string key = imageKey(facet.name());
        if (isAvailable) {
            if (image) {
                image->setImage(os::ImageRegistry::imageNamed("facet_type_" + key + "_on"));
                image->setHighlightedImage(os::ImageRegistry::imageNamed("facet_type_" + key + "_selected"));
            }
            setSubviewsHighlighted(isSelected);
        } else if (image) {
            // An unavailable body type is drawn without highlight, even when it is selected.
            image->setImage(os::ImageRegistry::imageNamed("facet_type_" + key + "_off"));
            setSubviewsHighlighted(false);
        }
        return;
    }
    std::string suffix;
    if (title) {
        title->setHidden(false);
        title->setText(facet.name());
    }
    // Selected is tested before available, so a selected facet that the current result no longer
    // offers is still drawn at full opacity and labelled with _selected.
    if (isSelected) {
        setSubviewsHighlighted(true);
        suffix = "_selected";
    } else {
        setSubviewsHighlighted(false);
        if (isAvailable) {
            suffix = "_on";
        } else {
            setAlpha(0.3);
            suffix = "_off";
        }
    }
    setAccessibilityLabel(facet.name() + suffix);
    if (title) title->setAccessibilityLabel(facet.name() + suffix);
}

namespace {

template <class T>
os::Ref<T> makeFacetTile(os::Size size, bool picture) {
    auto tile = os::make<T>(os::Rect(0, 0, size.width, size.height));
    auto image = os::make<os::ImageView>(tile->bounds());
    image->setContentMode(picture ? os::ContentMode::ScaleAspectFit : os::ContentMode::ScaleToFill);
    if (!picture) {
        image->setImage(os::ImageRegistry::imageNamed("facet_tile_background"));
        image->setHighlightedImage(os::ImageRegistry::imageNamed("facet_tile_background_selected"));
    }
    // The picture goes in first so that the title, added later, is drawn over it.
    tile->addSubview(image);
    tile->setImageView(image);
    auto title = os::make<os::Label>(os::Rect(6, 0, size.width - 12, size.height));
    title->setFont(os::Font::boldSystemFont(14));
    title->setTextColor(os::Color::fromHex(0x333333));
    title->setHighlightedTextColor(os::Color::white());
    title->setTextAlignment(os::TextAlignment::Center);
    title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    tile->addSubview(title);
    tile->setTitleLabel(title);
    return tile;
}

}  // namespace

void zhRegisterFacetTileNibs() {
    os::Nib::registerNib("ZHFacetTile", [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        return {makeFacetTile<ZHFacetTile>({224, 47}, false)};
    });
    os::Nib::registerNib("ZHFacetTypeTile", [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto tile = makeFacetTile<ZHFacetTile>({156, 103}, true);
        // The caption takes the title's place here, since the base class hides the title of a body
        // type. As a subview it also follows setSubviewsHighlighted.
        tile->captionLabel = os::make<os::Label>(os::Rect(6, 84, 144, 16));
        tile->captionLabel->setFont(os::Font::boldSystemFont(12));
        tile->captionLabel->setTextColor(os::Color::fromHex(0x333333));
        tile->captionLabel->setHighlightedTextColor(os::Color::white());
        tile->captionLabel->setTextAlignment(os::TextAlignment::Center);
        tile->addSubview(tile->captionLabel);
        return {tile};
    });
    os::Nib::registerNib(ZHClusterTile::kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        return {makeFacetTile<ZHClusterTile>({135, 77}, false)};
    });
}

void ZHFacetTile::configureWithFacetAvailableFacetsSelectedFacets(const ZHFacet& facet, const ZHFacetList& available,
                                                                  const ZHFacetList& selected) {
    ZHBaseFacetTile::configureWithFacetAvailableFacetsSelectedFacets(facet, available, selected);
    if (!captionLabel) return;
    captionLabel->setText(facet.name());
    // Only the normal colour changes with availability; a highlighted caption keeps its white.
    captionLabel->setTextColor(ZHFacetListContains(available, facet) ? os::Color::fromHex(0x333333) : os::Color::fromHex(0xAAAAAA));
}
