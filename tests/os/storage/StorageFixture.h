/*
 * Gives storage tests a private folder as the sandbox root and a searchable copy of the log. SetUp
 * makes the folder and redirects the process-wide sandbox and log sink; TearDown undoes the sink
 * first and then deletes the folder.
 */
#pragma once
// A fresh sandbox root per test, removed afterwards, with the log captured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Log.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zv-storage-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and root_ is
        // taken only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        os::Sandbox::setRoot(root_);
        os::setLogSink([this](os::LogLevel, const std::string& line) {
            // Stores also write from background threads, so lines may arrive while a test searches
            // them.
            std::lock_guard lock(logMutex_);
            logLines_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this, so it must go before the fixture does.
        os::setLogSink(nullptr);
        std::error_code ec;
        // The error_code overload reports a failure without throwing out of the teardown.
        std::filesystem::remove_all(root_, ec);
    }

    std::string root() const { return root_; }
    os::FileManager& files() { return *os::FileManager::defaultManager(); }
    bool logged(const std::string& fragment) {
        std::lock_guard lock(logMutex_);
        for (const auto& l : logLines_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    static os::Data bytes(std::string_view s) { return os::Data(s.begin(), s.end()); }

private:
    std::string root_;
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};
