/*
 * Holds one layout relation between two views as plain values. What is related and how is fixed at
 * construction; the constant, priority, active flag and identifier can change later. The setters
 * only store their value and notify no view, so code that depends on a constraint has to read it
 * again after a change.
 */
#pragma once
// Layout constraints as data: item.attribute relation multiplier × item2.attribute2 + constant.
// Nothing solves them; views keep them inspectable and use fixed width/height ones for fitting.
#include <string>

#include "os/base/Object.h"

namespace os {

class View;

// description() prints these by position, counting from NotAnAttribute as 0, so inserting a value
// in the middle changes its output.
enum class LayoutAttribute { NotAnAttribute, Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY, Baseline };
enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

class LayoutConstraint : public Object {
public:
    LayoutConstraint(const Ref<View>& item, LayoutAttribute attribute, LayoutRelation relation, const Ref<View>& toItem,
                     LayoutAttribute toAttribute, double multiplier, double constant);
    static Ref<LayoutConstraint> constraintWithItem(const Ref<View>& item, LayoutAttribute attribute,
                                                    LayoutRelation relation, const Ref<View>& toItem,
                                                    LayoutAttribute toAttribute, double multiplier, double constant);

    // Returns null once the view is gone, so check the result before use. secondItem() is also
    // null when the constraint was made without a second view, as for a fixed width.
    Ref<View> firstItem() const { return first_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    Ref<View> secondItem() const { return second_.lock(); }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double c) { constant_ = c; }
    double priority() const { return priority_; }
    void setPriority(double p) { priority_ = p; }
    bool isActive() const { return active_; }
    void setActive(bool on) { active_ = on; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    std::string description() const override;

private:
    // Weak, so that a view can hold its constraints without a reference cycle.
    Weak<View> first_;
    LayoutAttribute firstAttribute_;
    LayoutRelation relation_;
    Weak<View> second_;
    LayoutAttribute secondAttribute_;
    double multiplier_;
    double constant_;
    double priority_ = 1000;
    bool active_ = true;
    std::string identifier_;
};

}  // namespace os
