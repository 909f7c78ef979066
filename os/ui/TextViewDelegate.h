#pragma once
// The text view's delegate; every method is optional. It also hears the scroll view's calls.
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/ui/ScrollViewDelegate.h"

namespace os {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // Asked before each user edit; false applies nothing.
    virtual bool textViewShouldChangeTextInRange(TextView&, TextRange range, const std::string& replacement) {
        (void)range;
        (void)replacement;
        return true;
    }
    // After user edits only (never for text set from code).
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

}  // namespace os
