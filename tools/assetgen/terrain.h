#pragma once

#include "canvas.h"
#include "noise.h"

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen
{

// Ground kinds of the arena floor, set per tile corner.
enum Ground : std::uint8_t
{
    kGrass = 0,
    kEarth = 1,
    kSand = 2,
    kGroundKinds = 3
};

// Corner order everywhere: top-left, top-right, bottom-left, bottom-right.
using Corners = std::array<std::uint8_t, 4>;

// A box in pixels within one tile: [left, right) x [top, bottom).
struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// Floor tile: the ground kinds and lushness (0 to 2) of its corners blend across the tile;
// the seams keep the noise continuous with the neighbours.
Canvas paintGroundTile(const Corners& ground, const Corners& lush, const TileSeams& seams);

// Mountain tile: rock where its corners are rocky (level 1 at the rim, rising to 3 deep in
// the range), with a cliff face on the southern slopes and a cast shadow on the ground.
// `solid` receives 64 x 64 flags of rock.
Canvas paintRockTile(const Corners& rock, const TileSeams& seams, std::vector<std::uint8_t>& solid);

// Ruin wall joined to its neighbours on the sides given (1 north, 2 east, 4 south,
// 8 west); `footprint` is what blocks walking.
Canvas paintWallTile(int joins, int variant, Box& footprint);
Canvas paintPillarTile(int variant, Box& footprint);

enum class Prop
{
    Stones,
    Flowers,
    Bush,
    Tuft,
    Mushrooms,
    Rubble
};
Canvas paintProp(Prop kind, int variant);

// A tree three tiles wide and four high, trunk foot at (96, 242): the trunk and its shadow
// on the ground, and the crown that characters walk under.
struct TreeArt
{
    Canvas base{192, 256};
    Canvas crown{192, 256};
};
TreeArt paintTree(int variant);

} // namespace assetgen
