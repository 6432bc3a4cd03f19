/*
 * Finds the libmt32emu library and the ROM folder, loads them and leaves a ready emulator in the
 * caller's holder. Environment variables win over the searched folders. loadMt32 works through a
 * fixed sequence: entry points, context, control ROM, PCM ROM, output rate, open, gains, rate
 * check. A failing step throws, and unwinding then destroys the half-built Mt32Synth, which frees
 * its context and unloads the library. The function pointers kept in that struct are what the
 * sequencer and mt32AllNotesOff call later.
 */
#include "audio/mt32_synth.h"

#include <stdexcept>
#include <system_error>

#include "platform/file_system.h"
#include "platform/wide_string.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace qz::audio {
namespace {

constexpr std::size_t kMaxEnvironmentLength = 32767;
// The sequencer and the status text write 48000 out for themselves, so a change here has to be
// made there as well.
constexpr std::uint32_t kOutputRate = 48000;
constexpr float kGain = 0.75f;

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// An existence test that fails for any other reason than absence fails the music start.
bool entryExists(const std::filesystem::path& path) {
    std::error_code error;
    const bool found = std::filesystem::exists(path, error);
    if (error)
        throw std::filesystem::filesystem_error("exists", path, error);
    return found;
}

template <typename Function>
Function resolve(const platform::DynamicLibrary& library, const char* name) {
    const platform::LibraryFunction found = library.find(name);
    if (found == nullptr)
        fail(std::string("Munt API missing: ") + name);
    return reinterpret_cast<Function>(found);
}

// A trailing separator leaves the file name empty: for "a/b/" the first parent_path() gives "a/b"
// and the second gives "a", the same result as for "a/b".
std::filesystem::path parentOf(const std::filesystem::path& folder) {
    return folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
}

void addRom(Mt32Synth& synth, mt32::AddRomData addRomData, const std::filesystem::path& path,
            std::vector<std::uint8_t>& kept, int expected) {
    platform::ReadFailure readFailure = platform::ReadFailure::None;
    std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(path, readFailure);
    if (!bytes)
        fail("MT-32 ROM missing: " + platform::pathUtf8(path));
    // The bytes move into the synth before the emulator sees them, because it keeps the pointer;
    // the vector must not change while the context lives.
    kept = std::move(*bytes);
    // The code returned tells a control ROM from a PCM ROM, so two swapped files are refused here.
    if (addRomData(synth.context, kept.data(), kept.size(), nullptr) != expected) {
        fail("Unrecognised MT-32 ROM: " + platform::pathUtf8(path));
    }
}

}  // namespace

WideString environmentString(std::string_view name) {
    std::optional<WideString> value = platform::environmentVariable(name);
    if (!value || value->size() > kMaxEnvironmentLength)
        return WideString();
    return std::move(*value);
}

std::filesystem::path findMt32Library(const std::filesystem::path& programFolder) {
    const WideString chosen = environmentString("QZ_MT32_DLL");
    // An explicit choice is returned without an existence test, so a wrong path ends in a load
    // failure and not in another copy being used.
    if (!chosen.empty())
        return platform::pathFromWide(chosen);
    const std::filesystem::path beside = platform::findFile(programFolder, kMt32LibraryName);
    if (entryExists(beside))
        return beside;
    const WideString programFiles = environmentString("ProgramFiles");
    if (!programFiles.empty()) {
        return platform::pathFromWide(programFiles) / "DOSBox Staging" /
               std::filesystem::path(kMt32LibraryName);
    }
    return beside;
}

std::filesystem::path findMt32RomFolder(const std::filesystem::path& resourceRoot) {
    const WideString chosen = environmentString("QZ_MT32_ROMS");
    if (!chosen.empty())
        return platform::pathFromWide(chosen);
    const std::filesystem::path inside = platform::findFile(resourceRoot, kMt32RomFolderName);
    if (entryExists(inside))
        return inside;
    return platform::findFile(parentOf(resourceRoot), kMt32RomFolderName);
}

Mt32Synth::~Mt32Synth() {
    destroyMt32Synth(*this);
}

// The context goes first because freeContext points into the library's code. Clearing it makes a
// second call, such as the destructor's after an explicit one, free nothing. When the destructor
// runs this, the ROM vectors still exist, since members are destroyed after its body.
void destroyMt32Synth(Mt32Synth& synth) {
    if (synth.context != nullptr && synth.freeContext != nullptr)
        synth.freeContext(synth.context);
    synth.context = nullptr;
    synth.library.reset();
}

const std::string& mt32StatusText(const Mt32Synth& synth) {
    return synth.status;
}

void loadMt32(std::unique_ptr<Mt32Synth>& holder, const std::filesystem::path& libraryPath,
              const std::filesystem::path& romFolder) {
    auto synth = std::make_unique<Mt32Synth>();
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(libraryPath, error);
    if (error)
        absolute = libraryPath;
    synth->library = platform::DynamicLibrary::load(absolute);
    if (!synth->library)
        fail("Cannot load MT-32 emulator: " + platform::pathUtf8(absolute));
    synth->libraryPath = absolute;
    const platform::DynamicLibrary& library = *synth->library;

    const auto createContext = resolve<mt32::CreateContext>(library, "mt32emu_create_context");
    // Resolved before the context exists, so that a later failure can free it through the
    // destructor.
    synth->freeContext = resolve<mt32::FreeContext>(library, "mt32emu_free_context");
    synth->parseStream = resolve<mt32::ParseStream>(library, "mt32emu_parse_stream");
    synth->parseStreamAt = resolve<mt32::ParseStreamAt>(library, "mt32emu_parse_stream_at");
    synth->internalRenderedSampleCount =
        resolve<mt32::GetInternalRenderedSampleCount>(library, "mt32emu_get_internal_rendered_sample_count");
    synth->renderBit16s = resolve<mt32::RenderBit16s>(library, "mt32emu_render_bit16s");
    synth->flushMidiQueue = resolve<mt32::FlushMidiQueue>(library, "mt32emu_flush_midi_queue");

    synth->context = createContext(mt32::ReportHandler{}, nullptr);
    if (synth->context == nullptr)
        fail("Cannot create MT-32 emulator");

    const auto addRomData = resolve<mt32::AddRomData>(library, "mt32emu_add_rom_data");
    addRom(*synth, addRomData, platform::findFile(romFolder, kMt32ControlRomName), synth->controlRom,
           mt32::kAddedControlRom);
    addRom(*synth, addRomData, platform::findFile(romFolder, kMt32PcmRomName), synth->pcmRom,
           mt32::kAddedPcmRom);

    // The rate takes effect when the synth is opened, so it has to be set before that.
    resolve<mt32::SetStereoOutputSamplerate>(library, "mt32emu_set_stereo_output_samplerate")(synth->context,
                                                                                              kOutputRate);
    if (resolve<mt32::OpenSynth>(library, "mt32emu_open_synth")(synth->context) != mt32::kOk) {
        fail("Cannot open MT-32 with this ROM pair");
    }
    resolve<mt32::SetOutputGain>(library, "mt32emu_set_output_gain")(synth->context, kGain);
    resolve<mt32::SetOutputGain>(library, "mt32emu_set_reverb_output_gain")(synth->context, kGain);
    const auto actualRate = resolve<mt32::GetActualStereoOutputSamplerate>(
        library, "mt32emu_get_actual_stereo_output_samplerate")(synth->context);
    // renderMusic counts output frames at 48000 a second, so another rate would put its look-ahead
    // and the song's pace out of step.
    if (actualRate != kOutputRate)
        fail("Unexpected MT-32 output rate");

    mt32::RomInfo info;
    resolve<mt32::GetRomInfo>(library, "mt32emu_get_rom_info")(synth->context, &info);
    const char* version =
        resolve<mt32::GetLibraryVersionString>(library, "mt32emu_get_library_version_string")();
    // Null strings are replaced, since a std::string cannot be built from a null pointer.
    synth->status =
        std::string("Munt ") + (version != nullptr ? version : "") + "; " +
        (info.controlRomDescription != nullptr ? info.controlRomDescription : "unknown control ROM") + "; " +
        (info.pcmRomDescription != nullptr ? info.pcmRomDescription : "unknown PCM ROM") +
        "; 48000 Hz stereo";
    // An emulator already in the holder is destroyed only here, once the new one is complete.
    holder = std::move(synth);
}

void mt32AllNotesOff(Mt32Synth& synth) {
    // Emptying the queue first keeps events stamped for later from acting after the note-offs.
    synth.flushMidiQueue(synth.context);
    for (int channel = 15; channel >= 0; --channel) {
        // Control change 123 with value 0; channel 15 gives the bytes 0xBF, 123, 0.
        const std::uint8_t message[3] = {static_cast<std::uint8_t>(0xB0 + channel), 123, 0};
        synth.parseStream(synth.context, message, 3);
    }
}

}  // namespace qz::audio
