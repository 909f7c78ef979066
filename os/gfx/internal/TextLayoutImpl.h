#pragma once
// Private to os/gfx: the Pango side of a TextLayout.

#include <pango/pangocairo.h>

#include <vector>

#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"

namespace os {

struct TextLayout::Impl {
    PangoLayout* layout = nullptr;
    int totalLines = 0;
    int keptLines = 0;
    double keptHeight = 0;  // points; drawing clips below it when lines were dropped
    std::vector<Ref<Image>> attachments;  // kept alive for the layout's shape attributes
    ~Impl();
};

}  // namespace os
