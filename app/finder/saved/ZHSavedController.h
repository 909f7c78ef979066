#pragma once
// The tablet's grid of saved styles: tiles titled with year, make and model over the style name.
// Its reload only starts the spinner; it loads and shows no styles.
#include "app/research/grid/ZHStyleGridController.h"

class ZHSavedController : public ZHStyleGridController {
public:
    static constexpr const char* kSceneIdentifier = "SavedStyles";
    static void registerScene(const std::string& storyboard);

    // Loaded from its scene: the tiles show the style name. The grid's own awakeFromNib is not run.
    void awakeFromNib() override;
    void reloadAnimated(bool animated) override;

    std::string className() const override { return "ZHSavedController"; }
};
