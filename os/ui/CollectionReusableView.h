#pragma once
// A view a collection view places from layout attributes and hands out again by reuse identifier:
// supplementary views (section headers and footers) and, through CollectionViewCell, items.
#include <string>

#include "os/ui/CollectionViewLayoutAttributes.h"
#include "os/ui/View.h"

namespace os {

class CollectionReusableView : public View {
public:
    using View::View;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }

    // Called before a queued view is handed out again.
    virtual void prepareForReuse() {}
    // Frame, alpha, hidden state and transform from the layout; override to read more.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

private:
    std::string reuseIdentifier_;
};

}  // namespace os
