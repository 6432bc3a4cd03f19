#include "tests/audio/mt32_standin_control.h"

#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

template <typename Function>
Function entry(const platform::DynamicLibrary& library, const char* name) {
    const platform::LibraryFunction found = library.find(name);
    // A misspelt or absent control function becomes an exception that names it, instead of a call
    // through null.
    if (found == nullptr)
        throw std::runtime_error(std::string("stand-in lacks ") + name);
    // Nothing checks the cast, so the type given by the caller must match the exported C function
    // exactly.
    return reinterpret_cast<Function>(found);
}

}  // namespace

std::filesystem::path mt32StandInPath() {
    return QZ_MT32_STANDIN;
}
std::filesystem::path mt32WithoutRomEntryPath() {
    return QZ_MT32_STANDIN_WITHOUT_ROM_ENTRY;
}
std::filesystem::path notMt32LibraryPath() {
    return QZ_NOT_MT32_LIBRARY;
}

Mt32StandIn::Mt32StandIn(const std::filesystem::path& path)
    : library_(platform::DynamicLibrary::load(std::filesystem::absolute(path))) {
    if (!library_)
        throw std::runtime_error("cannot load the stand-in " + path.string());
}

void Mt32StandIn::reset() const {
    entry<void (*)()>(*library_, "qzstandin_reset")();
}

void Mt32StandIn::configure(bool failCreate, int openResult, std::uint32_t actualRate,
                            std::uint32_t startCount) const {
    // The flag crosses the C interface as an int.
    entry<void (*)(int, int, std::uint32_t, std::uint32_t)>(*library_, "qzstandin_configure")(
        failCreate ? 1 : 0, openResult, actualRate, startCount);
}

std::vector<std::string> Mt32StandIn::log() const {
    const auto read = entry<std::size_t (*)(char*, std::size_t)>(*library_, "qzstandin_log");
    // The spare 4096 bytes cover calls logged by another thread between the two reads. If the
    // first read says 100 and the second 150, the buffer of 4196 is trimmed to 150. Growth beyond
    // the spare room is cut off at the buffer's size.
    std::string text(read(nullptr, 0) + 4096, '\0');
    text.resize(std::min(text.size(), read(text.data(), text.size())));
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Mt32StandIn::lines(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& line : log()) {
        // Matches the start of the line, not a whole word: "r" would select rom, rate, reverb and
        // render lines alike.
        if (line.rfind(prefix, 0) == 0)
            matching.push_back(line);
    }
    return matching;
}

int Mt32StandIn::liveContexts() const {
    return entry<int (*)()>(*library_, "qzstandin_live_contexts")();
}

std::string standInControlRom(const std::string& description) {
    // The newline ends the description, so the description itself must not contain one.
    return "CTRL" + description + "\nrom bytes";
}
std::string standInPcmRom(const std::string& description) {
    return "PCM_" + description + "\npcm bytes";
}

}  // namespace testsupport
