#pragma once

#include "nltmxmaplayer.h"
#include "nltmxmapobject.h"
#include "nltmxmapobjectgroup.h"
#include "nltmxmapobjectproperty.h"
#include "nltmxmaptileset.h"

#include <string>
#include <vector>

/// A Tiled map (.tmx with CSV tile data) as plain records. The map owns the whole tree:
/// deleting it deletes every tileset, layer, object group, object and property.
struct NLTmxMap
{
    NLTmxMap() = default;
    ~NLTmxMap();
    NLTmxMap(const NLTmxMap&) = delete;
    NLTmxMap& operator=(const NLTmxMap&) = delete;

    /// The tileset that global tile id `gid` belongs to: the last tileset before the first
    /// one whose firstGid lies above `gid`. Null for an id below the first tileset's
    /// firstGid (so for 0, the empty cell, when ids start at 1). Expects the tilesets in
    /// ascending firstGid order, as Tiled writes them.
    NLTmxMapTileset* getTilesetForGid(int gid) const;

    int width = 0;                            ///< in tiles
    int height = 0;                           ///< in tiles
    int tileWidth = 0;                        ///< in pixels
    int tileHeight = 0;                       ///< in pixels
    std::vector<NLTmxMapTileset*> tilesets;   ///< document order
    std::vector<NLTmxMapLayer*> layers;       ///< document order
    std::vector<NLTmxMapObjectGroup*> groups; ///< document order
};

/// Reads the map file at `path`. The caller owns the result and must delete it.
/// Returns null, after one line on sf::err() naming the file and the fault, when the file
/// cannot be opened or read or is not a map this reader accepts (see parseMap).
/// Never throws.
NLTmxMap* loadMap(const std::string& path);

/// Parses a map from a NUL-terminated text, writing into the text as it goes (the XML is
/// parsed in place). The text may be freed as soon as this returns: the records hold
/// copies. Returns null, after one line on sf::err(), for text that is not well-formed XML,
/// nests elements deeper than tmxMaxNesting, lacks a required element or attribute, or has
/// a layer whose width or height is not positive or whose cells would take the map beyond
/// tmxMaxMapCells. Extra tile ids in a layer are ignored (reported once); missing ones
/// leave their cells 0. Never throws.
NLTmxMap* parseMap(char* text);

/// All layers of one map together hold at most this many cells (128 MiB of tile ids;
/// 5792 x 5792 in one layer).
constexpr long long tmxMaxMapCells = 1LL << 25;

/// Elements nest at most this deep (a Tiled map needs about six levels).
constexpr int tmxMaxNesting = 256;

/// Map files are at most this large.
constexpr long long tmxMaxFileBytes = 1LL << 30;
