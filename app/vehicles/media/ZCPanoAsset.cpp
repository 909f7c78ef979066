/*
 * Picks a movie or still by file ending, case-sensitively, from the inherited paths in their
 * stored order.
 */
#include "app/vehicles/media/ZCPanoAsset.h"

std::string ZCPanoAsset::movPath() const {
    for (const auto& p : assetPaths())
        if (p.ends_with(".mov")) return p;
    return std::string();
}

std::string ZCPanoAsset::thumbPath() const {
    for (const auto& p : assetPaths())
        if (p.ends_with(".jpg")) return p;
    return std::string();
}
