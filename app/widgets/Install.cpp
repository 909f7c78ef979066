// The shared views register nothing with the shell: screens make them directly.
class ZVInstaller;

void zvInstallWidgets(ZVInstaller&) {}
