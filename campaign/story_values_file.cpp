/*
 * Turns the text of the player's values file into a StoryValuesFile. The file is read first, its
 * text is split into entries, and each entry goes by its section to a reader that matches the key,
 * converts the value and stores it or reports a problem. A recognised key replaces what an earlier
 * line gave even when its new value is bad, so the value is then unknown again. Problems gathers
 * the log lines directly in the result and needs finish() after the last entry.
 */
#include "campaign/story_values_file.h"

#include <array>
#include <optional>

#include "gamedata/byte_strings.h"
#include "gamedata/ini_text.h"
#include "gamedata/settings_file.h"

namespace {

const std::string kFileName(kStoryValuesFileName);

// What a log line cites of the file: its bytes are the player's, any bytes at all, so control
// bytes (and the backslash, so that an escape reads as one) are spelt out, and a long text is cut.
constexpr std::size_t kCitedBytes = 60;

// A tab becomes "\x09". The cut counts the bytes of the source, so a text full of escapes can come
// out up to four times as long as the limit, plus the dots.
std::string cited(std::string_view bytes) {
    std::string text;
    for (const char c : bytes.substr(0, kCitedBytes)) {
        // Where char is signed, bytes from 128 up would be negative: they would all pass the test
        // for control bytes and index the digit table wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || (byte >= 127 && byte <= 159) || byte == '\\') {
            text += "\\x";
            text += "0123456789ABCDEF"[byte >> 4];
            text += "0123456789ABCDEF"[byte & 0xF];
        } else {
            text += c;
        }
    }
    if (bytes.size() > kCitedBytes)
        text += "...";
    return text;
}

// The reader's problems: the first ones as lines, the rest only counted.
class Problems {
  public:
    // Keeps a reference to the caller's lines, which must outlive this object.
    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}
    void add(const std::string& key, const std::string& what) {
        if (lines_.size() < kStoryValuesFileShownProblems)
            lines_.push_back(kFileName + ": " + cited(key) + ": " + what);
        else
            ++hidden_;
    }
    // To be called once, after the last add(): 12 bad entries then give ten lines and one that
    // counts 2 more.
    void finish() {
        if (hidden_ > 0)
            lines_.push_back(kFileName + ": " + std::to_string(hidden_) + " more bad entries not shown");
    }

  private:
    std::vector<std::string>& lines_;
    std::size_t hidden_ = 0;
};

// Gives no value for an empty text, for a character that is not a digit of the base (a sign or a
// blank included), or for a number above the limit.
std::optional<std::uint64_t> digitsValue(std::string_view digits, std::uint64_t base, std::uint64_t limit) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        else
            return std::nullopt;
        // Tested before multiplying, so that the value cannot wrap. With base 10 and limit
        // 4294967295, after 429496729 a digit 5 passes, as 4294967290 / 10 is 429496729, while a
        // digit 6 is refused, as 4294967289 / 10 is 429496728.
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// True for a bare "0x" too; the digits after it are then empty, which gives no value.
bool hexPrefixed(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Decimal, or hexadecimal after "0x".
std::optional<std::uint32_t> unsigned32(std::string_view text) {
    const std::optional<std::uint64_t> value =
        hexPrefixed(text) ? digitsValue(text.substr(2), 16, UINT32_MAX) : digitsValue(text, 10, UINT32_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// Hexadecimal, with or without "0x".
std::optional<std::uint64_t> hex64(std::string_view text) {
    // Digits without a prefix are still hexadecimal here: "10" gives 16, where unsigned32 gives
    // 10.
    return digitsValue(hexPrefixed(text) ? text.substr(2) : text, 16, UINT64_MAX);
}

// The name must match byte for byte, case included; the first planet that has it wins.
std::optional<std::uint16_t> planetIdNamed(const std::vector<PlanetRecord>& planets,
                                           const std::string& name) {
    for (const PlanetRecord& planet : planets) {
        if (planet.name == name)
            return planet.id;
    }
    return std::nullopt;
}

// The key's number among `count` numbered keys "<stem>1".."<stem><count>" (1-based); 0 when it is
// none of them.
std::size_t numberedKey(const std::string& key, std::string_view stem, std::size_t count) {
    // Exactly one character may follow the stem, so "fixed_planet_10" is no key, and a count above
    // 9 would not work.
    if (!key.starts_with(stem) || key.size() != stem.size() + 1)
        return 0;
    const char digit = key.back();
    if (digit < '1' || digit > '0' + static_cast<int>(count))
        return 0;
    return static_cast<std::size_t>(digit - '0');
}

// Says where a text key's value goes: either single names a text of the record, or pair and slot
// name one of two. Each row must set exactly one of the two member pointers, because textTarget
// follows pair whenever single is null.
struct TextKey {
    std::string_view key;
    WideString StoryValues::*single = nullptr;
    std::array<WideString, 2> StoryValues::*pair = nullptr;
    std::size_t slot = 0;
    std::size_t maxLength = kStoryChoiceLabelMaxLength;
};

// Rows that leave out the last field get the choice label's length limit.
constexpr std::array<TextKey, 9> kTextKeys = {{
    {"person_1", nullptr, &StoryValues::personNames, 0, kStoryPersonNameMaxLength},
    {"person_2", nullptr, &StoryValues::personNames, 1, kStoryPersonNameMaxLength},
    {"strike_choice_1", nullptr, &StoryValues::strikeChoiceLabels, 0},
    {"strike_choice_2", nullptr, &StoryValues::strikeChoiceLabels, 1},
    {"bar_story_choice_1", nullptr, &StoryValues::barStoryChoiceLabels, 0},
    {"bar_story_choice_2", nullptr, &StoryValues::barStoryChoiceLabels, 1},
    {"arrival_choice_1", nullptr, &StoryValues::arrivalChoiceLabels, 0},
    {"arrival_choice_2", nullptr, &StoryValues::arrivalChoiceLabels, 1},
    {"leave_prompt_choice", &StoryValues::leavePromptChoiceLabel, nullptr, 0},
}};

const TextKey* textKey(const std::string& key) {
    for (const TextKey& entry : kTextKeys) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

WideString& textTarget(StoryValues& story, const TextKey& entry) {
    return entry.single ? story.*entry.single : (story.*entry.pair)[entry.slot];
}

// The fallback constants belong to story locations 1, 3 and 5, in that order.
std::optional<std::uint32_t>* constantTarget(StoryValues& story, const std::string& key) {
    for (std::size_t i = 0; i < story.fallbackConstants.size(); ++i) {
        // Slot 2 gives "fallback_constant_5".
        if (key == "fallback_constant_" + std::to_string(2 * i + 1))
            return &story.fallbackConstants[i];
    }
    return nullptr;
}

void readStoryEntry(StoryValuesFile& file, Problems& problems, const std::string& key,
                    const std::string& value, const std::vector<PlanetRecord>& planets) {
    // A result of 0 means the key is not one of these, and the chain goes on to the next kind.
    if (const std::size_t planet = numberedKey(key, "fixed_planet_", kFixedStoryPlanetCount)) {
        std::uint16_t& target = file.story.fixedPlanetIds[planet - 1];
        // Cleared before the value is looked at, so that a bad line does not leave an earlier
        // line's planet in place.
        target = 0;
        if (value.empty()) {
            problems.add(key, "the value is empty");
        } else if (const std::optional<std::uint16_t> id = planetIdNamed(planets, value)) {
            target = *id;
        } else {
            problems.add(key, "no planet of the catalog is named " + cited(value));
        }
    } else if (std::optional<std::uint32_t>* constant = constantTarget(file.story, key)) {
        *constant = value.empty() ? std::nullopt : unsigned32(value);
        if (value.empty())
            problems.add(key, "the value is empty");
        else if (!*constant)
            problems.add(key, "not an unsigned 32-bit number: " + cited(value));
    } else if (const TextKey* entry = textKey(key)) {
        WideString& text = textTarget(file.story, *entry);
        text.clear();
        // The length is counted in bytes, each of which becomes one character: a label of 43 is
        // kept, while one of 44 is reported and the text stays empty.
        if (value.empty())
            problems.add(key, "the value is empty");
        else if (value.size() > entry->maxLength)
            problems.add(key, "longer than the " + std::to_string(entry->maxLength) +
                                  " characters its line on the page shows: " + cited(value));
        else
            text = widenBytes(value);
    } else {
        problems.add(key, "no such key in [story]");
    }
}

void readModelsEntry(StoryValuesFile& file, Problems& problems, const std::string& key,
                     const std::string& value) {
    // The numbers in the keys are one lower than those of the fields: key 1 fills record2 and key
    // 2 fills record3.
    const std::size_t record = numberedKey(key, "defective_limb_fingerprint_", 2);
    if (record == 0) {
        problems.add(key, "no such key in [models]");
        return;
    }
    std::optional<std::uint64_t>& target =
        record == 1 ? file.limbFingerprints.record2 : file.limbFingerprints.record3;
    target = value.empty() ? std::nullopt : hex64(value);
    if (value.empty())
        problems.add(key, "the value is empty");
    else if (!target)
        problems.add(key, "not a 64-bit hexadecimal number: " + cited(value));
}

}  // namespace

std::filesystem::path storyValuesFilePath(const std::filesystem::path& resourceRoot,
                                          const std::filesystem::path& programFolder) {
    return settingsFolder(resourceRoot, programFolder) / std::string(kStoryValuesFileName);
}

StoryValuesFile parseStoryValuesFile(std::string_view text, const std::vector<PlanetRecord>& planets) {
    StoryValuesFile file;
    // Set even for an empty text, as present tells that a file was there and not that it gave
    // values.
    file.present = true;
    Problems problems(file.problems);
    // Entries are applied in sequence, so the last line for a key decides its value.
    for (const IniEntry& entry : readIniEntries(text)) {
        if (entry.section == "[story]")
            readStoryEntry(file, problems, entry.key, entry.value, planets);
        else if (entry.section == "[models]")
            readModelsEntry(file, problems, entry.key, entry.value);
        else
            problems.add(entry.key, entry.section.empty()
                                        ? "a key outside [story] and [models]"
                                        : "a key of the unknown section " + cited(entry.section));
    }
    problems.finish();
    return file;
}

StoryValuesFile readStoryValuesFile(const std::filesystem::path& path,
                                    const std::vector<PlanetRecord>& planets) {
    const SettingsFileRead read = readSettingsFile(path);
    if (read.state == SettingsFileState::Read)
        return parseStoryValuesFile(read.text, planets);
    StoryValuesFile file;
    // The file is optional: without one, nothing is logged.
    if (read.state == SettingsFileState::Absent)
        return file;
    file.present = true;
    file.problems.push_back(
        settingsFileNotReadLine(kStoryValuesFileName, read.state, "every value it gives stays unknown"));
    return file;
}
