/*
 * Places a label just above the parent's top edge and chains two animations, down into view and
 * back up, before removing it. Nothing is stored outside the closures, so each call makes a
 * separate banner.
 */
#include "app/widgets/views/ZCDropBanner.h"

#include "os/gfx/Font.h"
#include "os/ui/Label.h"
#include "os/ui/ViewAnimation.h"

void ZCDropBanner::show(os::View& parent, double width, const std::string& text, double slide,
                        const os::Color& background) {
    const os::Rect up(0, -kHeight, width, kHeight), down(0, 0, width, kHeight);
    auto banner = os::make<os::Label>(up);
    banner->setBackgroundColor(background);
    banner->setTextColor(os::Color::white());
    banner->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 16));
    banner->setText(text);
    banner->setTextAlignment(os::TextAlignment::Center);
    parent.addSubview(banner);
    // The closures share ownership of the banner, which the last of them takes out of the parent.
    os::ViewAnimation::animateWithDuration(
        slide, [banner, down] { banner->setFrame(down); },
        [banner, up, slide](bool) {
            // Started from the first animation's completion, so the two do not overlap. With a
            // slide of 0.3 the banner is gone after about 0.3 + 1.5 + 0.3 = 2.1 seconds.
            os::ViewAnimation::animateWithDuration(
                slide, 1.5, os::ViewAnimationOptionAllowUserInteraction, [banner, up] { banner->setFrame(up); },
                [banner](bool) { banner->removeFromSuperview(); });
        });
}
