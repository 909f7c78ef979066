#pragma once
// Placeholders for the sections other subsystems build, added to the installer before each of
// the shell's tests; a test that resets the installer adds them again with this.
namespace shelltest {

void addStandInScenes();

}  // namespace shelltest
