#pragma once
// The "key=value" text of the program's own settings files (the preferences and the values from the
// player's copy), kept beside the readers of the old files so that the shell and the campaign read
// it alike: "[section]" lines, "key=value" lines, ";" and "#" comment lines, blanks around every
// part ignored and lines without "=" passed over.
#include <string>
#include <string_view>
#include <vector>

struct IniEntry {
    std::string section;  // as written, brackets included ("[display]"); empty before the first
    std::string key;
    std::string value;
};

// Without blanks, tabs, CR and LF at either end.
std::string trimAsciiSpace(std::string_view text);

// The entries of a text in its order; a later one for the same key comes after an earlier one.
std::vector<IniEntry> readIniEntries(std::string_view text);
