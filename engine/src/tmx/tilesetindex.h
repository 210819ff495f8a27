#pragma once

#include <vector>

struct NLTmxMap;
struct NLTmxMapTileset;

namespace tmx
{

/// Answers NLTmxMap::getTilesetForGid in O(log n) for a map with many tilesets, for
/// callers that look up every cell. Built once from the map's tilesets in O(n); it gives
/// exactly what getTilesetForGid gives (in an unordered list too) as long as the map's
/// tileset list stays as it was.
class TilesetIndex
{
public:
    explicit TilesetIndex(const NLTmxMap& map);

    NLTmxMapTileset* find(int gid) const;

private:
    const std::vector<NLTmxMapTileset*>& m_tilesets;
    // The largest firstGid up to each tileset: the walk stops at the first tileset whose
    // running largest lies above the id.
    std::vector<int> m_running_max;
};

} // namespace tmx
