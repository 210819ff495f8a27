/*
 * Binary-searches running firstGid maxima to give getTilesetForGid's answer in O(log n).
 */
#include "tilesetindex.h"

#include "nltmxmap.h"

#include <algorithm>

namespace tmx
{

// Keeps a reference to the map's vector, so the map must outlive the index.
TilesetIndex::TilesetIndex(const NLTmxMap& map) : m_tilesets(map.tilesets)
{
    m_running_max.reserve(m_tilesets.size());
    for (const NLTmxMapTileset* tileset : m_tilesets)
    {
        const int first_gid = tileset->firstGid;
        m_running_max.push_back(m_running_max.empty() ? first_gid
                                                      : std::max(m_running_max.back(), first_gid));
    }
}

NLTmxMapTileset* TilesetIndex::find(int gid) const
{
    // With firstGids 1, 50, 20 the maxima are 1, 50, 50, so id 30 stops at index 1 and the first
    // tileset is returned.
    const auto stop = std::upper_bound(m_running_max.begin(), m_running_max.end(), gid);
    if (stop == m_running_max.begin())
        return nullptr;
    return m_tilesets[static_cast<std::size_t>(stop - m_running_max.begin()) - 1];
}

} // namespace tmx
