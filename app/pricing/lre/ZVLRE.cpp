/*
 * Adds yearly costs to a category; an absent value changes nothing.
 */
#include "app/pricing/lre/ZVLRE.h"

void ZVLRE::addValue(std::optional<double> value) {
    if (!value) return;
    const float v = static_cast<float>(*value);
    values_.push_back(v);
    total_ = total_ + v;
}
