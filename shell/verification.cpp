#include "shell/verification.h"

#include <array>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "gamedata/byte_strings.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "platform/wide_string.h"

namespace {

std::string problemOf(const std::filesystem::path& root, const ExpectedFile& row) {
    const std::filesystem::path file = platform::findFile(root, row.name);
    const platform::FileStatus status = platform::fileStatus(file);
    if (status.kind == platform::FileKind::Error)
        return "unreadable: " + status.errorText;
    if (status.kind != platform::FileKind::Regular)
        return "missing or not a regular file";
    if (!hasReferenceDigest(row))
        return kNoReferenceDigest;
    std::string errorText;
    const std::optional<std::uint64_t> size = platform::fileSize(file, errorText);
    if (!size)
        return "unreadable: " + errorText;
    if (*size != row.size) {
        return "size mismatch: expected=" + std::to_string(row.size) + " actual=" + std::to_string(*size);
    }
    std::string digest;
    try {
        digest = sha256File(file);
    } catch (const std::exception& error) {
        return error.what();
    }
    if (digest == row.sha256)
        return {};
    if (row.alternateSha256 != nullptr && digest == row.alternateSha256)
        return {};
    std::string text = "SHA-256 mismatch: expected=" + std::string(row.sha256);
    if (row.alternateSha256 != nullptr)
        text += " or " + std::string(row.alternateSha256);
    return text + " actual=" + digest;
}

}  // namespace

ResourceCheckResult checkOriginalResources(const std::filesystem::path& root,
                                           std::span<const ExpectedFile> table) {
    ResourceCheckResult result;
    result.root = root;
    for (const ExpectedFile& row : table) {
        ++result.fileCount;
        std::string problem = problemOf(root, row);
        if (!problem.empty())
            result.problems.emplace_back(row.name, std::move(problem));
    }
    return result;
}

std::string sha256File(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("could not open file for reading");
    platform::Sha256 hash;
    std::vector<char> buffer(65536);
    for (;;) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        hash.update(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got));
        if (!file)
            break;
    }
    if (file.bad() || !file.eof())
        throw std::runtime_error("could not read whole file");
    const std::array<std::uint8_t, 32> digest = hash.finish();
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 15]);
    }
    return text;
}

std::string writeResourceCheckReport(const ResourceCheckResult& result) {
    std::string report;
    report += "Torvanet: Vessaly 0.7.0 - original resource SHA-256 check\n";
    report += "Supported data: verified English DOS/EGA edition\n";
    report += "Resource root: " + platform::pathUtf8(result.root) + "\n";
    report += "Checked: " + std::to_string(result.fileCount) +
              "; problems: " + std::to_string(result.problems.size()) + "\n";
    for (const auto& [name, problem] : result.problems)
        report += name + ": " + problem + "\n";
    if (!result.problems.empty()) {
        report +=
            "Download or reinstall your original English DOS game again, then copy all installed "
            "resources.\n";
        report += "A mismatch can also indicate an unsupported edition. Keep your .GAM and .qzstate saves.\n";
    }
    return report;
}

WideString resourceCheckMessage(const ResourceCheckResult& result) {
    WideString text =
        u"Original game files are missing or do not match the supported English DOS/EGA edition.\n\n"
        u"Please download or reinstall your original game again, then copy ALL installed game files into:\n";
    text += platform::wideFromPath(result.root);
    text +=
        u"\n\nKeep your .GAM and .qzstate saves. A different game edition may also cause this warning.\n\n"
        u"Files to check:\n";
    const std::size_t listed = std::min<std::size_t>(result.problems.size(), 8);
    for (std::size_t i = 0; i < listed; ++i)
        text += u"  " + widenBytes(result.problems[i].first) + u"\n";
    if (result.problems.size() > 8) {
        text += u"  ... and " + widenBytes(std::to_string(result.problems.size() - 8)) + u" more\n";
    }
    text += u"\nThe game has not started. See resource-check.txt beside Torvanet.exe for details.";
    return text;
}
