/*
 * Each function here compares a key made from the files a scene names with the key of the kept
 * resource, runs the reader when they differ and reports the outcome. Four of the five resources
 * go through one template, while the backdrop compares paths stored in its own image. The resource
 * stays in the caller's CockpitCaches; the returned value carries only flags and a log line.
 */
#include "presentation/cockpit_resource_cache.h"

#include <locale>
#include <sstream>

#include "platform/wide_string.h"

namespace {

std::string utf8(const std::filesystem::path& path) {
    return platform::pathUtf8(path);
}

// The classic locale keeps grouping marks and decimal commas out, so a key doesn't depend on the
// global locale. At the default precision 1234567.0 becomes 1.23457e+06.
std::string streamedDouble(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

template <typename Record, typename Load>
CockpitCacheResult cached(Record& kept, std::string& keptKey, std::string key, Load load) {
    CockpitCacheResult result;
    // An equal key leaves load uncalled, and ok then repeats the outcome of the last load.
    if (key != keptKey) {
        keptKey = std::move(key);
        kept = load();
        result.reloaded = true;
    }
    result.ok = kept.ok;
    return result;
}

}  // namespace

// The screen and status sprite paths are not part of this key, so a change to those alone leaves
// the layers in place.
std::string cockpitLayersKey(const CockpitResourcePaths& paths) {
    return utf8(paths.palettePath) + ":" + utf8(paths.strutsPath) + ":" + utf8(paths.cockpitPath) + ":" +
           utf8(paths.hudDigitsPath) + ":" + utf8(paths.hudFontPath);
}

std::string cockpitMinimapKey(const BattleRenderScene& scene) {
    std::string key = streamedDouble(scene.terrainMinX) + ":" + streamedDouble(scene.terrainMaxX) + ":" +
                      streamedDouble(scene.terrainMinZ) + ":" + streamedDouble(scene.terrainMaxZ) + ":" +
                      utf8(scene.terrainModelPath);
    // The order of the WLD paths counts: the same files listed in another order give another key.
    for (const std::filesystem::path& wld : scene.wldPaths)
        key += ":" + utf8(wld);
    return key;
}

CockpitCacheResult cacheCockpitBackdrop(CockpitCaches& caches, const BattleRenderScene& scene) {
    CockpitCacheResult result;
    const CockpitResourcePaths& paths = scene.cockpit;
    if (paths.screenPath != caches.backdrop.scrPath || paths.palettePath != caches.backdrop.palPath) {
        // The reader keeps the two paths in its result, which so becomes the key.
        caches.backdrop = loadCockpitBackdrop(paths);
        result.reloaded = true;
        if (!caches.backdrop.ok)
            result.blocked = "Phase 11 campaign cockpit backdrop blocked: " + caches.backdrop.status;
    }
    result.ok = caches.backdrop.ok;
    return result;
}

CockpitCacheResult cacheCockpitLayers(CockpitCaches& caches, const BattleRenderScene& scene) {
    CockpitCacheResult result = cached(caches.layers, caches.layersKey, cockpitLayersKey(scene.cockpit),
                                       [&] { return loadCockpitDynamicLayers(scene.cockpit); });
    // The reloaded test limits the log line to the call that ran the reader.
    if (result.reloaded && !result.ok)
        result.blocked = "Phase 11 campaign cockpit dynamic layers blocked: " + caches.layers.status;
    return result;
}

CockpitCacheResult cacheCockpitPalette(CockpitCaches& caches, const BattleRenderScene& scene) {
    return cached(caches.palette, caches.paletteKey, utf8(scene.palettePath),
                  [&] { return loadCockpitPaletteArgb(scene.palettePath); });
}

CockpitCacheResult cacheCockpitMinimap(CockpitCaches& caches, const BattleRenderScene& scene) {
    // The request takes the same values the key is built from. An input added here needs a place
    // in cockpitMinimapKey too, or a change to it would leave the old minimap in use.
    return cached(caches.minimap, caches.minimapKey, cockpitMinimapKey(scene), [&] {
        CockpitMinimapRequest request;
        request.wldPaths = scene.wldPaths;
        request.xOrigin = scene.terrainMinX;
        request.xEnd = scene.terrainMaxX;
        request.zOrigin = scene.terrainMinZ;
        request.zEnd = scene.terrainMaxZ;
        request.modelTablePath = scene.terrainModelPath;
        return buildCockpitMinimap(request);
    });
}

CockpitCacheResult cacheSpriteArchive(CockpitCaches& caches, const BattleRenderScene& scene) {
    return cached(caches.sprites, caches.spritesKey, utf8(scene.cockpit.statusSpritePath),
                  [&] { return loadIndexedSpriteArchive(scene.cockpit.statusSpritePath); });
}
