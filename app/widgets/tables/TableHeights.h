#pragma once
// The full height of a table's content, and a table sized to show all its rows.
#include "os/ui/TableView.h"

// Section headers (the delegate's views) plus rows (the delegate's heights, or the fixed row
// height); 0 without sections.
double totalContentHeight(os::TableView& table);
// Keeps the origin and takes the content size.
void expand(os::TableView& table);
