#pragma once
// The application's data folder: Documents, Library/Preferences, Library/Caches and tmp under one root.
#include <string>
#include <vector>

namespace os {

class Sandbox {
public:
    enum class Folder { Documents, Library, Preferences, Caches, Temporary };

    // Sets the root and creates the four folders when missing. The application takes it from
    // --sandbox; each test gets a fresh one. Clears every simulated missing folder.
    static void setRoot(const std::string& root);
    static std::string root();

    // The folder's path; the empty text while the folder is simulated missing.
    static std::string documentsPath();
    static std::string libraryPath();
    static std::string preferencesPath();
    static std::string cachesPath();
    static std::string temporaryPath();
    static std::string pathForFolder(Folder folder);

    // The folder's search result in the user domain: one path, or none while it is missing.
    static std::vector<std::string> searchPaths(Folder folder);

    // Tests: make the platform report no such folder (its path reads empty, searchPaths()
    // is empty and FileManager::pathForDirectory fails). The folder on disk is left alone.
    static void setFolderMissing(Folder folder, bool missing);
    static bool isFolderMissing(Folder folder);
};

}  // namespace os
