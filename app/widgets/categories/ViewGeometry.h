#pragma once
// Geometry helpers for labels and views: a label's height fitted to its text, a new height or y,
// and views stacked from top to bottom.
#include <vector>

#include "os/ui/Label.h"
#include "os/ui/View.h"

// Fits the label's height to its text (limit: its lines × the font's line height, 9999 for any
// number of lines; 0 without text) and returns it.
double resizeHeight(os::Label& label);
void setHeight(os::View& view, double height);
void setY(os::View& view, double y);
// From the first view's y, each visible view in turn, `padding` apart; hidden views take no room.
void alignVerticallyPadding(const std::vector<os::Ref<os::View>>& views, double padding);
// The same with the space after view k (hidden ones counted) taken from `paddings[k]`; missing
// values count as 0.
void alignVerticallyPaddingArray(const std::vector<os::Ref<os::View>>& views, const std::vector<double>& paddings);
