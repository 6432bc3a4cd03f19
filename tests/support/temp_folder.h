#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// What can stand where the program expects a regular file: a folder on every system, and a named
// pipe where the system has them in its folders (not on Windows). Opening a pipe waits for its other
// end, so a program that opens one blindly hangs.
enum class NotRegularFile { Folder, NamedPipe };
std::vector<NotRegularFile> notRegularFileKinds();
const char* notRegularFileName(NotRegularFile kind);
// Makes one at `path`; throws when the system refuses.
void makeNotRegularFile(NotRegularFile kind, const std::filesystem::path& path);

// Writes `bytes` at `path` and takes away every permission on it. Whether the system then refuses
// to open it: not where permissions do not stop a reader (as root, or on Windows).
bool makeUnreadableFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
