/*
 * Parses a model table on first request and returns references that stay valid as further tables
 * are added.
 */
#include "presentation/model_table_cache.h"

#include "gamedata/legacy_model_table.h"

const mech3d::ModelTable& ModelTableCache::get(const std::filesystem::path& path) {
    const auto found = tables_.find(path);
    if (found != tables_.end())
        return found->second;
    return tables_.emplace(path, qz::legacy3d::parseLegacyModelTable(path)).first->second;
}
