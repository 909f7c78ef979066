// zv-snapshot-compare ACTUAL REFERENCE FAILURE_FOLDER
// Compares a snapshot PNG with its reference image (see os/testing/SnapshotCheck.h). Exit status 0
// when they match (or the reference was rewritten under ZV_UPDATE_REFERENCES), 1 when they differ
// (the actual and diff images are then in FAILURE_FOLDER), 2 for bad arguments or an unreadable
// snapshot.
#include <filesystem>
#include <iostream>

#include "os/testing/SnapshotCheck.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zv-snapshot-compare ACTUAL REFERENCE FAILURE_FOLDER\n";
        return 2;
    }
    os::Error error;
    auto actual = os::Image::fromFile(argv[1], 1, &error);
    if (!actual) {
        std::cerr << "cannot read the snapshot " << argv[1] << "\n";
        return 2;
    }
    auto result = os::testing::checkAgainstReference(*actual, argv[2], argv[3],
                                                     std::filesystem::path(argv[1]).stem().string());
    if (!result.ok) {
        std::cerr << result.message << "\n";
        return 1;
    }
    if (result.updated) std::cout << result.message << "\n";
    return 0;
}
