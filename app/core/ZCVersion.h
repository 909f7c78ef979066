#pragma once
// A dotted version text («4.2.1») as numbers, and the order of two versions.
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

enum class ZCComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

class ZCVersion : public os::Object {
public:
    // nullptr for a missing or empty text.
    static os::Ref<ZCVersion> versionWithString(const std::optional<std::string>& text);
    // Prefer versionWithString; an empty text gives an empty version here.
    explicit ZCVersion(const std::string& text);

    // The text with every "-SNAPSHOT" removed.
    const std::string& version() const { return version_; }
    // The leading integer of each "."-separated part («3b» 3, «» or «x» 0).
    const std::vector<long long>& versionComponents() const { return components_; }

    // Part by part; with an equal prefix the longer version is the later one («1.2» < «1.2.0»).
    // No other version: descending.
    ZCComparisonResult compare(const os::Ref<ZCVersion>& other) const;
    ZCComparisonResult compareToStringVersion(const std::optional<std::string>& text) const;

    std::string description() const override { return version_; }

private:
    std::string version_;
    std::vector<long long> components_;
};
