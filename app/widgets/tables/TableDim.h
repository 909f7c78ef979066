#pragma once
// Dimming a table: its background takes the colour and every visible cell that can dim does.
#include "os/ui/TableView.h"

void dimCellsWithVisiblCellIndexColor(os::TableView& table, int index, const os::Color& color);
// The same, in a 0.2 s view animation when `animate`.
void dimTableWithVisibleCellIndexColorAnimate(os::TableView& table, int index, const os::Color& color, bool animate);
