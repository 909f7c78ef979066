// The shared views register nothing with the shell: screens create them directly.
class ZVInstaller; void zvInstallWidgets(ZVInstaller&) {}
