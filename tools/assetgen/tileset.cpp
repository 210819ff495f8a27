/*
 * Keeps added tiles in insertion order and packs them into one sheet picture on demand.
 */
#include "tileset.h"

namespace assetgen
{

Tileset::Tileset(std::string name, std::string file)
    : m_name(std::move(name)), m_file(std::move(file))
{
}

int Tileset::add(const Canvas& tile)
{
    m_tiles.push_back(tile);
    return count() - 1;
}

int Tileset::pictureHeight() const
{
    const int rows = (count() + kColumns - 1) / kColumns;
    // Rounds rows up and keeps at least one row, so an empty set still yields a 64-pixel-high
    // sheet.
    return (rows < 1 ? 1 : rows) * kTileSize;
}

Canvas Tileset::picture() const
{
    Canvas sheet(kColumns * kTileSize, pictureHeight());
    // Tile 33, for example, lands at column 1, row 1, pixel (64, 64).
    for (int i = 0; i < count(); ++i)
        sheet.paste(m_tiles[static_cast<std::size_t>(i)], (i % kColumns) * kTileSize,
                    (i / kColumns) * kTileSize);
    return sheet;
}

} // namespace assetgen
