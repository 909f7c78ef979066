#pragma once
// The scenes and nibs of the style-detail storyboard.
namespace zhresearch {
void registerStyleDetailScenes();
}
