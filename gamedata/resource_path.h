#pragma once
// A file of the resource folder named by a relative path that may carry sub-folders: the file name
// at the root comes first, the sub-folder path after it.
#include <filesystem>

// Empty when the root or the relative path is empty; the root joined with the relative path's file
// name when that is a regular file (found as Windows would find it), else the root joined with the
// whole relative path.
std::filesystem::path resolveResourcePath(const std::filesystem::path& root,
                                          const std::filesystem::path& relative);
