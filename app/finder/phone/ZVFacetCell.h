#pragma once
// The rows of the phone facet lists: one look shared by every facet row (a dark gradient while
// the facet is selected, white text while the finder result offers it, grey and locked once it is
// withdrawn unless it is still selected) and one cell class per kind of facet, each from the nib
// named after it.
#include <string>

#include "app/finder/model/ZHFacet.h"
#include "os/ui/TableViewCell.h"

namespace os {
class ImageView;
class Label;
}  // namespace os

class ZVFacetCell : public os::TableViewCell {
public:
    static constexpr double kRowHeight = 50;
    ZVFacetCell();
    explicit ZVFacetCell(const os::Rect& frame);

    // Registers the four cell nibs ("ZVFacetMakeCell", "ZVFacetTypeCell", "ZVFacetFeatureCell",
    // "ZVFacetModelCell").
    static void registerNibs();

    bool isHighlighted() const { return isHighlighted_; }
    const os::Ref<os::Label>& facetLabel() const { return facetLabel_; }
    void setFacetLabel(os::Ref<os::Label> l) { facetLabel_ = std::move(l); }
    int cellType() const { return cellType_; }
    void setCellType(int t) { cellType_ = t; }
    // The facet the cell was last configured with.
    const os::Ref<ZHFacet>& facet() const { return facet_; }

    void awakeFromNib() override;
    virtual void configure();
    virtual void configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                                 const ZHFacetList& selected);
    virtual void setSelectionState(bool selected);
    void setHighlightState(bool highlighted);
    // The selection gradient is on.
    bool hasSelectionGradient() const;
    bool isTappable() const { return isUserInteractionEnabled(); }

    std::string className() const override { return "ZVFacetCell"; }

protected:
    // Label text and accessibility label from the facet's name.
    void showName(const ZHFacet& facet);

    bool isHighlighted_ = false;
    os::Ref<os::Label> facetLabel_;
    int cellType_ = 1;
    os::Ref<ZHFacet> facet_;
};

// A cell with a check mark that shows exactly while the selection look is on.
class ZVFacetCheckCell : public ZVFacetCell {
public:
    using ZVFacetCell::ZVFacetCell;
    const os::Ref<os::ImageView>& checkmarkImageView() const { return checkmarkImageView_; }
    void setCheckmarkImageView(os::Ref<os::ImageView> v) { checkmarkImageView_ = std::move(v); }
    void setSelectionState(bool selected) override;
    void configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                         const ZHFacetList& selected) override;

protected:
    os::Ref<os::ImageView> checkmarkImageView_;
};

class ZVFacetMakeCell : public ZVFacetCell {
public:
    static constexpr const char* kIdentifier = "FacetMakeCell";
    static constexpr const char* kNibName = "ZVFacetMakeCell";
    using ZVFacetCell::ZVFacetCell;
    // Replaces the nib hook: grey label text; the lists set the cell type.
    void awakeFromNib() override { loadUISettings(); }
    void loadUISettings();
    void configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                         const ZHFacetList& selected) override;
    std::string className() const override { return "ZVFacetMakeCell"; }
};

class ZVFacetTypeCell : public ZVFacetCheckCell {
public:
    static constexpr const char* kIdentifier = "FacetTypeCell";
    static constexpr const char* kNibName = "ZVFacetTypeCell";
    using ZVFacetCheckCell::ZVFacetCheckCell;
    // The type's name in lower case without characters other than letters, digits and "_".
    static std::string iconBase(const std::string& name);
    const os::Ref<os::ImageView>& faceTypeImageView() const { return faceTypeImageView_; }
    void setFaceTypeImageView(os::Ref<os::ImageView> v) { faceTypeImageView_ = std::move(v); }
    // The image name the icon shows ("VehicleTypes_%@.png" or its "_off" form).
    const std::string& iconName() const { return iconName_; }
    void configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                         const ZHFacetList& selected) override;
    std::string className() const override { return "ZVFacetTypeCell"; }

private:
    os::Ref<os::ImageView> faceTypeImageView_;
    std::string iconName_;
};

class ZVFacetFeatureCell : public ZVFacetCheckCell {
public:
    static constexpr const char* kIdentifier = "FacetFeatureCell";
    static constexpr const char* kNibName = "ZVFacetFeatureCell";
    using ZVFacetCheckCell::ZVFacetCheckCell;
    std::string className() const override { return "ZVFacetFeatureCell"; }
};

class ZVFacetModelCell : public ZVFacetCheckCell {
public:
    static constexpr const char* kIdentifier = "FacetModelCell";
    static constexpr const char* kNibName = "ZVFacetModelCell";
    using ZVFacetCheckCell::ZVFacetCheckCell;
    std::string className() const override { return "ZVFacetModelCell"; }
};
