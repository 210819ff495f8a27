#pragma once

#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>
#include <memory>

// One non-empty cell of a tile layer, with its ready-made sprite.
struct Tile
{
    std::int32_t index = 0;             // Row-major: row * layer width + column
    std::shared_ptr<sf::Sprite> sprite; // Shared between every copy of the tile
};
