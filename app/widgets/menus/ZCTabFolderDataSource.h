/*
 * The interfaces a tab folder uses to fetch its tabs with their contents and to report taps.
 */
#pragma once
#include "os/ui/View.h"

class ZCTabFolderDataSource {
public:
    virtual ~ZCTabFolderDataSource() = default;
    virtual unsigned numberOfTabs() = 0;
    virtual float heightForTabs() = 0;
    // Measured along the tab's text, so for tabs at the left it becomes the vertical extent.
    virtual float widthForTab(unsigned index) = 0;
    virtual os::Ref<os::View> viewForTab(unsigned index) = 0;
    virtual os::Ref<os::View> contentForTab(unsigned index) = 0;
};

class ZCTabFolderDelegate {
public:
    virtual ~ZCTabFolderDelegate() = default;
    virtual void didChangeTab(unsigned index) { (void)index; }  // optional
    virtual void didDeactivateTab(unsigned index) = 0;
    virtual void didActiveTab(unsigned index) = 0;
};
