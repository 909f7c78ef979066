/*
 * Builds constraints from their parts and renders them as text. The factory forwards its arguments
 * unchanged to the constructor, and nothing checks that the attributes, relation and items make
 * sense together.
 */
#include "os/ui/LayoutConstraint.h"

#include <cstdio>

#include "os/ui/View.h"

namespace os {

// Both views are stored as weak references, so a constraint does not keep them alive. Priority,
// active flag and identifier start from the defaults in the class.
LayoutConstraint::LayoutConstraint(const Ref<View>& item, LayoutAttribute attribute, LayoutRelation relation,
                                   const Ref<View>& toItem, LayoutAttribute toAttribute, double multiplier,
                                   double constant)
    : first_(item), firstAttribute_(attribute), relation_(relation), second_(toItem), secondAttribute_(toAttribute),
      multiplier_(multiplier), constant_(constant) {}

Ref<LayoutConstraint> LayoutConstraint::constraintWithItem(const Ref<View>& item, LayoutAttribute attribute,
                                                           LayoutRelation relation, const Ref<View>& toItem,
                                                           LayoutAttribute toAttribute, double multiplier,
                                                           double constant) {
    return make<LayoutConstraint>(item, attribute, relation, toItem, toAttribute, multiplier, constant);
}

// Enums print as their integer values, and the items themselves are left out. A fixed width of 44
// with no second item gives "attribute 7 relation 0 to 0 × 1 + 44".
std::string LayoutConstraint::description() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "<LayoutConstraint: attribute %d relation %d to %d × %g + %g>",
                  static_cast<int>(firstAttribute_), static_cast<int>(relation_), static_cast<int>(secondAttribute_),
                  multiplier_, constant_);
    return buf;
}

}  // namespace os
