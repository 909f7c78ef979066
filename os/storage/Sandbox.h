#pragma once
// The application's data folder: Documents, Library/Preferences, Library/Caches and tmp under one root.
#include <string>

namespace os {

class Sandbox {
public:
    // Sets the root and creates the four folders when missing. The application takes it from
    // --sandbox; each test gets a fresh one.
    static void setRoot(const std::string& root);
    static std::string root();

    static std::string documentsPath();
    static std::string libraryPath();
    static std::string preferencesPath();
    static std::string cachesPath();
    static std::string temporaryPath();
};

}  // namespace os
