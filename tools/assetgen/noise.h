#pragma once

#include <cstdint>
#include <vector>

namespace assetgen
{

std::uint32_t hash32(std::uint32_t x);
std::uint32_t hashCombine(std::uint32_t a, std::uint32_t b);
std::uint32_t hashOf(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0, std::uint32_t d = 0);
// Hash to a float in [0, 1).
float unitOf(std::uint32_t h);

// Small deterministic generator: the same seed gives the same pictures and the same
// arena on every machine and every run.
class Rng
{
public:
    explicit Rng(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t next();
    float unit(); // [0, 1)
    float range(float low, float high);
    int below(int count); // [0, count)

private:
    std::uint32_t m_state;
};

// Smooth noise over the whole plane (value noise, several octaves), for decisions that
// span many tiles: where earth lies, how the mountain edge wanders. Result in about -1..1.
float fieldNoise(std::uint32_t seed, float x, float y, float scale, int octaves);

// The ids that tie a tile's noise to its neighbours. Lattice points on a tile's border
// take their values from the id of that border, shared with the tile on the other side;
// the corners of every tile are alike; the points inside come from the tile's own id.
struct TileSeams
{
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    std::uint32_t left = 0;
    std::uint32_t inside = 0;
};

// Gradient noise over one 64 x 64 tile with lattice spacing (sx, sy) dividing 64, seamless
// with every neighbour that shares the border ids. Values in about -1..1.
class TileLattice
{
public:
    TileLattice(const TileSeams& seams, std::uint32_t channel, int spacingX, int spacingY);
    float at(float x, float y) const;

private:
    int m_nx;
    int m_ny;
    float m_sx;
    float m_sy;
    std::vector<float> m_gradients; // (gx, gy) per lattice point, row-major
};

// Several octaves of TileLattice summed with halving weights, largest spacing first.
class TileNoise
{
public:
    TileNoise(const TileSeams& seams, std::uint32_t channel, int largestSpacing, int octaves,
              float stretchY = 1.f);
    float at(float x, float y) const;

private:
    std::vector<TileLattice> m_octaves;
    std::vector<float> m_weights;
};

} // namespace assetgen
