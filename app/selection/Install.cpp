// The selection screens of this folder: the drawer's advanced search and its result road.
#include "app/shell/ZVInstaller.h"

void zvInstallSelection(ZVInstaller&) {}
