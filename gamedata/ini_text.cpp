/*
 * Splits settings text into entries in one pass over its lines, carrying the latest section line
 * along and copying it into each entry that follows. Duplicate keys are all kept, so the choice
 * between them is left to the caller.
 */
#include "gamedata/ini_text.h"

#include <sstream>

std::string trimAsciiSpace(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<IniEntry> readIniEntries(std::string_view text) {
    std::vector<IniEntry> entries;
    std::istringstream lines{std::string(text)};
    std::string section;
    std::string raw;
    while (std::getline(lines, raw)) {
        // Trimming comes first so that indented comments and sections are recognized by their
        // first character, and a CR left by getline disappears.
        const std::string line = trimAsciiSpace(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        entries.push_back({section, trimAsciiSpace(std::string_view(line).substr(0, equals)),
                           trimAsciiSpace(std::string_view(line).substr(equals + 1))});
    }
    return entries;
}
