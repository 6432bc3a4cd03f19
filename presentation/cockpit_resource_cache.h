#pragma once
// The five resources of the 2D battle pages, each loaded once and kept with the key it was loaded
// for: the backdrop, the dynamic layers, the battlefield's palette, the minimap and the status
// sprites. A resource is read again only when the scene names different files; a failed load is
// kept like a good one, so it is neither retried nor reported again until the files change. Keys
// carry paths in UTF-8, so that two names never merge into one key.
#include <string>

#include "launch/battle_session.h"
#include "presentation/render_scene.h"

struct CockpitCacheResult {
    bool ok = false;        // the kept resource is usable
    bool reloaded = false;  // its reader ran for this call
    std::string blocked;    // the log line of a failed backdrop or layer load, else empty
};

// The PAL, STRUTS, COCKPIT, HUD_NUMS and font paths joined by ":".
std::string cockpitLayersKey(const CockpitResourcePaths& paths);
// The terrain bounds as a stream writes doubles (six significant digits), the TERPCK path and each
// WLD path, joined by ":".
std::string cockpitMinimapKey(const BattleRenderScene& scene);

// The backdrop's key is its SCR and PAL paths, kept in the image and compared as paths.
CockpitCacheResult cacheCockpitBackdrop(CockpitCaches& caches, const BattleRenderScene& scene);
CockpitCacheResult cacheCockpitLayers(CockpitCaches& caches, const BattleRenderScene& scene);
CockpitCacheResult cacheCockpitPalette(CockpitCaches& caches, const BattleRenderScene& scene);
CockpitCacheResult cacheCockpitMinimap(CockpitCaches& caches, const BattleRenderScene& scene);
CockpitCacheResult cacheSpriteArchive(CockpitCaches& caches, const BattleRenderScene& scene);
