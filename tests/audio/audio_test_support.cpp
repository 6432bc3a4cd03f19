/*
 * Prepares the surroundings an audio test needs: environment variables that are restored when a
 * scope ends, and folders filled with made-up songs, a sound bank and ROM files. The folder
 * writers create missing directories first.
 */
#include "tests/audio/audio_test_support.h"

#include "tests/audio/mt32_standin_control.h"
#include "tests/support/mus_writer.h"
#include "tests/support/speaker_bank_writer.h"

namespace testsupport {

// The old value is read through name_, not the parameter, which has already been moved from. This
// relies on name_ being declared before old_.
ScopedVariable::ScopedVariable(std::string name, const std::optional<std::filesystem::path>& value)
    : name_(std::move(name)), old_(platform::environmentVariable(name_)) {
    if (value) {
        platform::setEnvironmentVariable(name_, platform::wideFromPath(*value));
    } else {
        platform::unsetEnvironmentVariable(name_);
    }
}

ScopedVariable::~ScopedVariable() {
    // An empty old_ means the variable did not exist before, so it is removed rather than left as
    // an empty value.
    if (old_) {
        platform::setEnvironmentVariable(name_, *old_);
    } else {
        platform::unsetEnvironmentVariable(name_);
    }
}

void writeAudioResources(const std::filesystem::path& root) {
    std::filesystem::create_directories(root);
    const char* songs[] = {"MECH.MUS", "MECHBAR.MUS", "LAUNCH.MUS", "DEATH.MUS", "VICTORY.MUS"};
    for (int i = 0; i < 5; ++i)
        writeFile(root / songs[i], bytesAsString(inventedMusSong(i + 1)));
    const std::vector<std::uint8_t> bank = writeSpeakerBank(inventedSpeakerBank());
    writeFile(root / "DROSKSND.SND", std::string(bank.begin(), bank.end()));
}

void writeStandInRoms(const std::filesystem::path& folder, bool swapped) {
    std::filesystem::create_directories(folder);
    // Swapping exchanges the contents and keeps the file names, so a reader that trusts the names
    // gets the wrong ROM.
    writeFile(folder / "MT32_CONTROL.ROM", swapped ? standInPcmRom() : standInControlRom());
    writeFile(folder / "MT32_PCM.ROM", swapped ? standInControlRom() : standInPcmRom());
}

}  // namespace testsupport
