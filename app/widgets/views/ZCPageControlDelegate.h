/*
 * Receives the page changes made by touch, after the control has stored the new page.
 */
#pragma once
class ZCPageControl;

class ZCPageControlDelegate {
public:
    virtual ~ZCPageControlDelegate() = default;
    virtual void pageChanged(ZCPageControl& control) = 0;
};
