#pragma once
// The planet the campaign falls back to when the catalog does not name one (the project's own
// invented name, six characters).
#include <string_view>

inline constexpr std::string_view kDefaultPlanetName = "TALSEN";
