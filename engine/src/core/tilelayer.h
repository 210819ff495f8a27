#pragma once

#include "tile.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

// A tile layer ready for drawing. Copies share the tiles' sprites.
//
// Invariant: `tiles` is sorted by strictly ascending `index`, every index lies in
// 0 .. width * height - 1, and every tile has a sprite.
struct TileLayer
{
    std::string name;           // Also the name of the render layer it is drawn on
    sf::Vector2<int> dimension; // Width and height in tiles
    sf::Vector2<int> tile_size; // One cell, in pixels
    std::vector<Tile> tiles;    // The non-empty cells only, in cell order
};
