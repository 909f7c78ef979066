#pragma once
// The text field's delegate; every method is optional. Ranges count UTF-16 units.
#include <string>

#include "os/gfx/AttributedString.h"

namespace os {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before every user edit: typing (one character), a paste (the whole pasted text) or a
    // delete (an empty replacement). False applies nothing.
    virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
        (void)range;
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace os
