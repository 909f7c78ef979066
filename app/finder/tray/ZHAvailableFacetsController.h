#pragma once
// The base of every facet drawer: its facet type, every facet of that type, the ones the current
// finder result makes available and, for makes, the model facets; choices go to the delegate.
#include <memory>

#include "app/finder/model/ZHFacet.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/tray/ZHAvailableFacetsControllerDelegate.h"
#include "os/ui/ViewController.h"

class ZHAvailableFacetsController : public os::ViewController {
public:
    const ZHFacetList& subItems() const { return subItems_; }
    void setSubItems(ZHFacetList v) { subItems_ = std::move(v); }
    std::shared_ptr<ZHAvailableFacetsControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHAvailableFacetsControllerDelegate>& d) { delegate_ = d; }
    const ZHFacetList& subSet() const { return subSet_; }
    virtual void setSubSet(ZHFacetList v) { subSet_ = std::move(v); }
    const ZHFacetList& detailsSet() const { return detailsSet_; }
    void setDetailsSet(ZHFacetList v) { detailsSet_ = std::move(v); }
    virtual std::int32_t facetType() const { return facetType_; }
    void setFacetType(std::int32_t t) { facetType_ = t; }
    const ZHFacetList& items() const { return items_; }
    virtual void setItems(ZHFacetList items) { items_ = std::move(items); }
    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    // Takes the result's available facets of the drawer's type (and, for makes, its models).
    virtual void setFinderResult(const os::Ref<ZHFinderResult>& result);
    virtual void reload() {}
    virtual void refreshUIWithReset(bool) {}
    virtual void reloadDetails() {}
    bool isSelected(const ZHFacet& facet) const;
    // A background whose first layer may be a gradient; held without ownership.
    os::Ref<os::View> backgroundView() const { return backgroundView_.lock(); }
    virtual void setBackgroundView(const os::Ref<os::View>& v) { backgroundView_ = v; }
    // Takes a gradient that is the background view's first sublayer off it.
    void enableBackgroundView();
    void disableBackgroundView() { enableBackgroundView(); }

    unsigned supportedInterfaceOrientations() const override;
    std::string className() const override { return "ZHAvailableFacetsController"; }

protected:
    ZHFacetList subItems_;
    std::weak_ptr<ZHAvailableFacetsControllerDelegate> delegate_;
    ZHFacetList subSet_, detailsSet_;
    std::int32_t facetType_ = 0;
    ZHFacetList items_;
    os::Ref<ZHFinderResult> finderResult_;
    os::Weak<os::View> backgroundView_;
};
