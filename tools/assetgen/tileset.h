#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace assetgen
{

// A tileset picture under construction: 64 x 64 tiles packed row by row from (0, 0),
// without margin or spacing, 32 to a row.
class Tileset
{
public:
    static const int kTileSize = 64;
    static const int kColumns = 32;

    Tileset(std::string name, std::string file);

    // Appends a tile and returns its index within the set (0 for the first).
    int add(const Canvas& tile);
    int count() const { return static_cast<int>(m_tiles.size()); }
    const Canvas& tile(int index) const { return m_tiles[static_cast<std::size_t>(index)]; }

    const std::string& name() const { return m_name; }
    const std::string& file() const { return m_file; }
    Canvas picture() const;
    int pictureHeight() const;

private:
    std::string m_name;
    std::string m_file;
    std::vector<Canvas> m_tiles;
};

} // namespace assetgen
