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
    /// ascending firstGid order, as Tiled writes them; in an unordered list it still stops
    /// at the first tileset above `gid`. Walks the list: tmx::TilesetIndex gives the same
    /// answer in O(log n) for callers that look up many ids.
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
/// cannot be opened or read, is not a regular file (refused without waiting on a FIFO or
/// device), is larger than tmxMaxFileBytes, or is not a map this reader accepts (see
/// parseMap). Never throws.
NLTmxMap* loadMap(const std::string& path);

/// Parses a map from a NUL-terminated text, writing into the text as it goes (the XML is
/// parsed in place). The text may be freed as soon as this returns: the records hold
/// copies. Returns null, after one line on sf::err(), for text that is not well-formed XML
/// (closing tags must name their element), nests elements deeper than tmxMaxNesting, would
/// take more than twice its size plus tmxMemorySlackBytes to read, lacks a required element
/// or attribute, or has a layer whose width or height is not positive or whose cells would
/// take the map beyond tmxMaxMapCells. A map it accepts may come with faults it let pass,
/// one line for each kind whatever their number: a layer whose tiles are not CSV text is
/// left empty; extra tile ids in a layer are ignored. Missing ids leave their cells 0.
/// A property without "value" takes the text inside its element. Never throws.
NLTmxMap* parseMap(char* text);

/// All layers of one map together hold at most this many cells (128 MiB of tile ids;
/// 5792 x 5792 in one layer).
constexpr long long tmxMaxMapCells = 1LL << 25;

/// Elements nest at most this deep (a Tiled map needs about six levels).
constexpr int tmxMaxNesting = 256;

/// Map files are at most this large.
constexpr long long tmxMaxFileBytes = 1LL << 30;

/// Reading a map takes at most twice the size of its text plus this much memory.
constexpr long long tmxMemorySlackBytes = 200LL << 20;
