#pragma once
// The parsed model tables of the battle view, one per table file, parsed on first use and kept for
// the rest of the program run: the scene cache hands it to every builder, so a table is read once.
#include <cstddef>
#include <filesystem>
#include <map>

#include "mechs/posed_assembly.h"

class ModelTableCache {
  public:
    // Throws the parser's errors; nothing is kept for a table that fails.
    const mech3d::ModelTable& get(const std::filesystem::path& path);
    bool contains(const std::filesystem::path& path) const { return tables_.count(path) != 0; }
    std::size_t size() const { return tables_.size(); }

  private:
    std::map<std::filesystem::path, mech3d::ModelTable> tables_;  // compared as file-system paths
};
