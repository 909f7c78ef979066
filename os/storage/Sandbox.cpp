/*
 * Maps five folder kinds to paths under one process-wide root, which a mutex guards together with
 * one flag per folder that simulates its absence. A path request first settles the root, choosing
 * a default and creating the folders when none was set, then checks the flag and joins the fixed
 * relative path. Simulating a missing folder changes only the answers, not the disk.
 */
#include "os/storage/Sandbox.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace os {
namespace {

struct SandboxState {
    std::mutex mutex;
    std::string root;
    // Indexed by the Folder enumerator's value, so the size must follow the enum.
    std::array<bool, 5> missing{};
};

SandboxState& state() {
    static SandboxState s;
    return s;
}

std::string defaultRoot() {
    std::error_code ec;
    auto dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return (dir / "zemvale-sandbox").string();
}

const char* relativePath(Sandbox::Folder folder) {
    switch (folder) {
        case Sandbox::Folder::Documents: return "Documents";
        case Sandbox::Folder::Library: return "Library";
        case Sandbox::Folder::Preferences: return "Library/Preferences";
        case Sandbox::Folder::Caches: return "Library/Caches";
        case Sandbox::Folder::Temporary: return "tmp";
    }
    return "";
}

void createFolders(const std::string& root) {
    // Library is left out because creating Library/Preferences creates it as a parent.
    for (auto f : {Sandbox::Folder::Documents, Sandbox::Folder::Preferences, Sandbox::Folder::Caches,
                   Sandbox::Folder::Temporary}) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(root) / relativePath(f), ec);
    }
}

}  // namespace

void Sandbox::setRoot(const std::string& root) {
    // Trailing slashes are cut so that joining gives a single separator: "/data/app//" becomes
    // "/data/app", while a lone "/" stays.
    std::string r = root;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    createFolders(r);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.root = r;
    s.missing.fill(false);
}

std::string Sandbox::root() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.root.empty()) {
        s.root = defaultRoot();
        createFolders(s.root);
    }
    return s.root;
}

std::string Sandbox::pathForFolder(Folder folder) {
    // root() locks the same non-recursive mutex, so it has to return before the lock below is
    // taken; the other order would deadlock.
    std::string r = root();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.missing[static_cast<int>(folder)]) return {};
    return r + "/" + relativePath(folder);
}

std::string Sandbox::documentsPath() { return pathForFolder(Folder::Documents); }
std::string Sandbox::libraryPath() { return pathForFolder(Folder::Library); }
std::string Sandbox::preferencesPath() { return pathForFolder(Folder::Preferences); }
std::string Sandbox::cachesPath() { return pathForFolder(Folder::Caches); }
std::string Sandbox::temporaryPath() { return pathForFolder(Folder::Temporary); }

std::vector<std::string> Sandbox::searchPaths(Folder folder) {
    std::string p = pathForFolder(folder);
    if (p.empty()) return {};
    return {p};
}

void Sandbox::setFolderMissing(Folder folder, bool missing) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.missing[static_cast<int>(folder)] = missing;
}

bool Sandbox::isFolderMissing(Folder folder) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.missing[static_cast<int>(folder)];
}

}  // namespace os
