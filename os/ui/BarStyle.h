#pragma once
// The look of bars (toolbars, search bars, navigation bars). BlackTranslucent is 2.
namespace os {

enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

}  // namespace os
