/*
 * Gives tests a folder of their own that lives as long as its TempFolder object, with helpers to
 * fill it with plain files, things that are not regular files, and files that refuse to be read.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testsupport {

TempFolder::TempFolder() {
    // The random part separates test processes that run side by side; the atomic counter separates
    // folders within one process, across threads too.
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    const std::string name = "qz-test-" + std::to_string(seed()) + "-" + std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error code form does not throw for file system errors, which would end the program if it
    // left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<NotRegularFile> notRegularFileKinds() {
#ifdef _WIN32
    return {NotRegularFile::Folder};
#else
    return {NotRegularFile::Folder, NotRegularFile::NamedPipe};
#endif
}

const char* notRegularFileName(NotRegularFile kind) {
    return kind == NotRegularFile::Folder ? "folder" : "named pipe";
}

void makeNotRegularFile(NotRegularFile kind, const std::filesystem::path& path) {
    if (kind == NotRegularFile::Folder) {
        std::filesystem::create_directory(path);
        return;
    }
#ifndef _WIN32
    // Fails when the name is already taken, for example, and then falls through to the throw, as
    // does a named pipe request on Windows.
    if (::mkfifo(path.c_str(), 0600) == 0)
        return;
#endif
    throw std::runtime_error("cannot make a named pipe at " + path.string());
}

bool makeUnreadableFile(const std::filesystem::path& path, const std::string& bytes) {
    // The content must go in first, while the file can still be written. The answer comes from a
    // real attempt to open it.
    writeFile(path, bytes);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    return !std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace testsupport
