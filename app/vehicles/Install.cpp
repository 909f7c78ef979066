// Subsystem 3's data layer adds no assembly, scene or shell service yet: its repositories are
// reached through their shared instances.
class ZVInstaller;

void zvInstallVehicles(ZVInstaller&) {}
