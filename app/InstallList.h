#pragma once
// Installs every subsystem the application was built with, in the order of building.
class ZVInstaller;
void zvInstallAll(ZVInstaller& installer);
