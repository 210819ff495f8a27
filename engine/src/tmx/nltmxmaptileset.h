#pragma once

#include <string>

/// One tileset written inside the map.
struct NLTmxMapTileset
{
    NLTmxMapTileset() = default;
    NLTmxMapTileset(const NLTmxMapTileset&) = delete;
    NLTmxMapTileset& operator=(const NLTmxMapTileset&) = delete;

    int firstGid = 0; ///< global tile id of the tileset's first tile
    std::string name;
    int tileWidth = 0;    ///< in pixels
    int tileHeight = 0;   ///< in pixels
    std::string filename; ///< the picture's path exactly as the file gives it, not resolved
};
