#pragma once
// The portable process entry: the backends' wWinMain and main call it.
#include <filesystem>

#include "platform/host.h"

// The first of six candidate folders that is named "Original" or holds an expected file.
std::filesystem::path resolveResourceRoot(const std::filesystem::path& executableDirectory,
                                          const std::filesystem::path& currentDirectory);

int runProgram(platform::Host& host, int showCommand);
