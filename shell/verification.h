#pragma once
// Verification of the player's data files against the built-in table of names, sizes and
// SHA-256 digests, and the report and message made from its result.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/wide_string.h"

struct ExpectedFile {
    const char* name = "";
    std::uint64_t size = 0;
    const char* sha256 = "";  // empty: this build has no reference for the file
    const char* alternateSha256 = nullptr;
};

inline bool hasReferenceDigest(const ExpectedFile& row) {
    return row.sha256 != nullptr && row.sha256[0] != '\0';
}

// The table of this build, in ascending byte order of name, generated from the expected-files data file.
std::span<const ExpectedFile> expectedOriginalFiles();

struct ResourceCheckResult {
    std::filesystem::path root;
    std::uint64_t fileCount = 0;
    std::vector<std::pair<std::string, std::string>> problems;  // file name, problem text
    bool good() const { return problems.empty(); }
};

inline constexpr const char* kNoReferenceDigest = "no reference digest in this build";

ResourceCheckResult checkOriginalResources(const std::filesystem::path& root,
                                           std::span<const ExpectedFile> table = expectedOriginalFiles());

// 64 lower-case hexadecimal characters; throws "could not open file for reading", "could not read
// whole file" or "Windows SHA-256 service failed".
std::string sha256File(const std::filesystem::path& path);

std::string writeResourceCheckReport(const ResourceCheckResult& result);
// The box's text; it points at the report beside `programFileName`, the running program's file.
WideString resourceCheckMessage(const ResourceCheckResult& result, WideStringView programFileName);
