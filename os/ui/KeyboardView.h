#pragma once
// The drawn keyboard a window shows in the keyboard's frame while a text input is first
// responder: a light grey panel with rows of letter keys, or a number pad. Taps on it do nothing
// (it takes the touches inside its frame, none outside).
#include "os/ui/View.h"

namespace os {

class KeyboardView : public View {
public:
    enum class Layout { Letters, NumberPad };

    KeyboardView();
    explicit KeyboardView(const Rect& frame);

    Layout layout() const { return layout_; }
    void setLayout(Layout layout);

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    void drawLetters(Context& context) const;
    void drawNumberPad(Context& context) const;
    Layout layout_ = Layout::Letters;
};

}  // namespace os
