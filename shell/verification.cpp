#include "shell/verification.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "gamedata/byte_strings.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "platform/wide_string.h"

namespace {

// Each worker reads its files into one buffer of this size; most expected files fit in one read.
constexpr std::size_t kReadBufferSize = 256 * 1024;
// The files are hashed on a few threads: the digest service runs at one core's speed, and the
// lookups of small files wait on the file system.
constexpr unsigned kMaxCheckThreads = 4;

std::string hexOf(const std::array<std::uint8_t, 32>& digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 15]);
    }
    return text;
}

// The digest of what the open file holds from its current position to its end.
std::string sha256Of(platform::FileReader& file, std::uint8_t* buffer) {
    platform::Sha256 hash;
    for (;;) {
        const std::optional<std::size_t> got = file.read(buffer, kReadBufferSize);
        if (!got)
            throw std::runtime_error("could not read whole file");
        if (*got == 0)
            break;
        hash.update(buffer, *got);
    }
    return hexOf(hash.finish());
}

std::string sizeProblem(const ExpectedFile& row, std::uint64_t size) {
    if (size == row.size)
        return {};
    return "size mismatch: expected=" + std::to_string(row.size) + " actual=" + std::to_string(size);
}

// The status goes before the open, so that a folder, a named pipe or a device with the file's name
// is refused without being opened. The size and the bytes then come from the one open file. The
// file's path comes from one listing of the folder for all rows.
std::string problemOf(const std::filesystem::path& file, const ExpectedFile& row, std::uint8_t* buffer) {
    const platform::FileStatus status = platform::fileStatus(file);
    if (status.kind == platform::FileKind::Error)
        return "unreadable: " + status.code.message();
    if (status.kind != platform::FileKind::Regular)
        return "missing or not a regular file";
    if (!hasReferenceDigest(row))
        return kNoReferenceDigest;
    std::string errorText;
    platform::FileReader reader(file);
    if (!reader.isOpen()) {
        // A file that cannot be opened still reports a wrong size first, as the size needs no open.
        const std::optional<std::uint64_t> size = platform::fileSize(file, errorText);
        if (!size)
            return "unreadable: " + errorText;
        std::string problem = sizeProblem(row, *size);
        return problem.empty() ? "could not open file for reading" : problem;
    }
    const std::optional<std::uint64_t> size = reader.size(errorText);
    if (!size)
        return "unreadable: " + errorText;
    if (std::string problem = sizeProblem(row, *size); !problem.empty())
        return problem;
    std::string digest;
    try {
        digest = sha256Of(reader, buffer);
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

// A row's result: its problem text, or what it threw.
struct RowOutcome {
    std::string problem;
    std::exception_ptr error;
};

// Takes rows in turn until none is left; what a row throws is kept for the caller.
void checkRows(const std::vector<std::filesystem::path>& files, std::span<const ExpectedFile> table,
               std::vector<RowOutcome>& outcomes, std::atomic<std::size_t>& next) {
    std::unique_ptr<std::uint8_t[]> buffer;
    for (std::size_t i = next++; i < table.size(); i = next++) {
        try {
            if (!buffer)
                buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBufferSize);
            outcomes[i].problem = problemOf(files[i], table[i], buffer.get());
        } catch (...) {
            outcomes[i].error = std::current_exception();
        }
    }
}

}  // namespace

ResourceCheckResult checkOriginalResources(const std::filesystem::path& root,
                                           std::span<const ExpectedFile> table) {
    std::vector<std::string_view> names;
    for (const ExpectedFile& row : table)
        names.emplace_back(row.name);
    const std::vector<std::filesystem::path> files = platform::findFiles(root, names);
    std::vector<RowOutcome> outcomes(table.size());
    std::atomic<std::size_t> next = 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({kMaxCheckThreads, cores, table.size()});
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    try {
        for (std::size_t k = 1; k < threads; ++k)
            helpers.emplace_back(checkRows, std::cref(files), table, std::ref(outcomes), std::ref(next));
    } catch (const std::system_error&) {
        // No thread to spare: the ones started and this one share the rows.
    }
    checkRows(files, table, outcomes, next);
    for (std::thread& helper : helpers)
        helper.join();

    // In table order, as one thread checking the rows in turn would have reported them.
    ResourceCheckResult result;
    result.root = root;
    for (std::size_t i = 0; i < table.size(); ++i) {
        ++result.fileCount;
        if (outcomes[i].error)
            std::rethrow_exception(outcomes[i].error);
        if (!outcomes[i].problem.empty())
            result.problems.emplace_back(table[i].name, std::move(outcomes[i].problem));
    }
    return result;
}

std::string sha256File(const std::filesystem::path& path) {
    platform::FileReader reader(path);
    if (!reader.isOpen())
        throw std::runtime_error("could not open file for reading");
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBufferSize);
    return sha256Of(reader, buffer.get());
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

WideString resourceCheckMessage(const ResourceCheckResult& result, WideStringView programFileName) {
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
    text += u"\nThe game has not started. See resource-check.txt beside ";
    text += programFileName;
    text += u" for details.";
    return text;
}
