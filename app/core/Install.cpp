// Subsystem 1 registers nothing with the shell: its services are reached directly. The installer
// is only named here, as the shell (which declares it) is built on this library.
class ZVInstaller;

void zvInstallCore(ZVInstaller&) {}
