#pragma once
// Small helpers shared by the audio tests: environment variables set for one test, a resource
// folder with the invented songs and bank, and ROM folders the stand-in recognises.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "tests/support/temp_folder.h"

namespace testsupport {

// Sets (or with nothing, removes) a variable and puts the old value back at the end.
class ScopedVariable {
  public:
    ScopedVariable(std::string name, const std::optional<std::filesystem::path>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string name_;
    std::optional<WideString> old_;
};

// The five songs and the sound bank, invented, under `root`.
void writeAudioResources(const std::filesystem::path& root);

// "MT32_CONTROL.ROM" and "MT32_PCM.ROM" of the stand-in in `folder` (swapped on request).
void writeStandInRoms(const std::filesystem::path& folder, bool swapped = false);

}  // namespace testsupport
