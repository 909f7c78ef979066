// Subsystem 4's data layer adds no assembly, scene or shell service yet.
class ZVInstaller;

void zvInstallPricing(ZVInstaller&) {}
