/*
 * Deterministic hashing and noise for generated assets, all built on hash32. hashCombine and
 * hashOf fold several integers into one hash, unitOf turns a hash into a float in [0, 1), and Rng
 * passes a stepping counter through hash32. fieldNoise layers value noise over the whole plane.
 * TileLattice builds unit gradients for one 64-unit tile, and its border points are hashed only
 * from the border ids plus the lattice's channel and spacing, so two tiles sharing a border id get
 * the same gradients along it. TileNoise stacks TileLattices of shrinking spacing and normalises
 * their weights.
 */
#include "noise.h"

#include <cmath>

namespace assetgen
{

// Alternating xor-shifts and odd multiplies spread every input bit over the whole word, so nearby
// inputs such as 1 and 2 give unrelated outputs.
std::uint32_t hash32(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t hashCombine(std::uint32_t a, std::uint32_t b)
{
    // b is hashed before it is mixed with shifted copies of a, and the result is hashed again, so
    // swapping the two arguments changes the result.
    return hash32(a ^ (hash32(b) + 0x9e3779b9U + (a << 6) + (a >> 2)));
}

std::uint32_t hashOf(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    // The header defaults the trailing arguments to zero, so hashOf(a, b) still folds two zeros
    // in.
    return hashCombine(hashCombine(hashCombine(hash32(a), b), c), d);
}

float unitOf(std::uint32_t h)
{
    // Keeps the top 24 bits, which a float holds exactly, and scales them by 2^-24; the largest
    // hash gives 16777215/16777216, so the result stays below 1.
    return static_cast<float>(h >> 8) * (1.f / 16777216.f);
}

std::uint32_t Rng::next()
{
    // The state only advances by a fixed step and is hashed on the way out, so the stream depends
    // only on the seed and the number of calls made.
    m_state += 0x6d2b79f5U;
    return hash32(m_state);
}

float Rng::unit()
{
    return unitOf(next());
}

float Rng::range(float low, float high)
{
    return low + (high - low) * unit();
}

int Rng::below(int count)
{
    // Modulo of a 32-bit hash; a count of zero or less returns 0 and skips the division.
    return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(count));
}

static float fade(float t)
{
    // 6t^5 - 15t^4 + 10t^3 maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so
    // neighbouring cells join without creases.
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

static float valueAt(std::uint32_t seed, int x, int y)
{
    // Maps the hash of (seed, x, y) from [0, 1) to [-1, 1).
    return unitOf(hashOf(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) *
               2.f -
           1.f;
}

float fieldNoise(std::uint32_t seed, float x, float y, float scale, int octaves)
{
    float sum = 0.f;
    float weight = 1.f;
    float total = 0.f;
    for (int o = 0; o < octaves; ++o)
    {
        // scale halves at the end of every octave, so each pass samples a lattice twice as fine as
        // the one before at half the weight.
        const float fx = x / scale;
        const float fy = y / scale;
        const int ix = static_cast<int>(std::floor(fx));
        const int iy = static_cast<int>(std::floor(fy));
        const float tx = fade(fx - ix);
        const float ty = fade(fy - iy);
        // Each octave derives its own seed from its index, so the octaves draw from separate
        // lattices.
        const std::uint32_t s = hashCombine(seed, static_cast<std::uint32_t>(o));
        // Bilinear blend of the four corner values using faded fractions; for example, fx = 2.25
        // gives ix = 2 and tx = fade(0.25) ≈ 0.104.
        const float a = valueAt(s, ix, iy) + (valueAt(s, ix + 1, iy) - valueAt(s, ix, iy)) * tx;
        const float b =
            valueAt(s, ix, iy + 1) + (valueAt(s, ix + 1, iy + 1) - valueAt(s, ix, iy + 1)) * tx;
        sum += (a + (b - a) * ty) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 0.5f;
    }
    // Dividing by the summed weights (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the result
    // within the [-1, 1) range of a single layer.
    return sum / total;
}

// Builds (m_nx + 1) x (m_ny + 1) gradients; with spacing 16 that is 5 x 5 points covering 0..64.
TileLattice::TileLattice(const TileSeams& seams, std::uint32_t channel, int spacingX, int spacingY)
    : m_nx(64 / spacingX), m_ny(64 / spacingY), m_sx(static_cast<float>(spacingX)),
      m_sy(static_cast<float>(spacingY))
{
    m_gradients.resize(static_cast<std::size_t>((m_nx + 1) * (m_ny + 1)) * 2);
    // base depends only on channel and spacings, not on the seams, so every tile built with the
    // same channel and spacings shares it.
    const std::uint32_t base =
        hashOf(channel, static_cast<std::uint32_t>(spacingX), static_cast<std::uint32_t>(spacingY));
    for (int j = 0; j <= m_ny; ++j)
        for (int i = 0; i <= m_nx; ++i)
        {
            const bool edgeX = i == 0 || i == m_nx;
            const bool edgeY = j == 0 || j == m_ny;
            std::uint32_t h;
            // Corner points ignore every id, so all four corners of every tile with this base
            // share one gradient. Top and bottom share one tag and are indexed by column, so one
            // tile's bottom row matches the next tile's top when their ids agree; left and right
            // work the same way by row.
            if (edgeX && edgeY)
                h = hashOf(base, 0xc0c0U);
            else if (j == 0)
                h = hashOf(base, 0x4848U, seams.top, static_cast<std::uint32_t>(i));
            else if (j == m_ny)
                h = hashOf(base, 0x4848U, seams.bottom, static_cast<std::uint32_t>(i));
            else if (i == 0)
                h = hashOf(base, 0x5656U, seams.left, static_cast<std::uint32_t>(j));
            else if (i == m_nx)
                h = hashOf(base, 0x5656U, seams.right, static_cast<std::uint32_t>(j));
            else
                h = hashOf(base, seams.inside, static_cast<std::uint32_t>(i),
                           static_cast<std::uint32_t>(j));
            // The angle lies in [0, 2π), so each stored (cos, sin) pair is a unit gradient.
            const float angle = unitOf(h) * 6.2831853f;
            // Row-major index of point (i, j), doubled because each point stores two floats.
            const std::size_t k = static_cast<std::size_t>(j * (m_nx + 1) + i) * 2;
            m_gradients[k] = std::cos(angle);
            m_gradients[k + 1] = std::sin(angle);
        }
}

float TileLattice::at(float x, float y) const
{
    const float fx = x / m_sx;
    const float fy = y / m_sy;
    int ix = static_cast<int>(std::floor(fx));
    int iy = static_cast<int>(std::floor(fy));
    // Clamping keeps all four corners inside the grid; for example, x = 64 with spacing 16 gives
    // ix = 4, which is clamped to 3 with dx = 1, so the right border points are reached.
    if (ix < 0)
        ix = 0;
    if (iy < 0)
        iy = 0;
    if (ix > m_nx - 1)
        ix = m_nx - 1;
    if (iy > m_ny - 1)
        iy = m_ny - 1;
    const float dx = fx - ix;
    const float dy = fy - iy;
    // Dot product of a corner's gradient with the offset from that corner to the point, so the
    // noise is zero at every lattice point, tile corners included.
    auto corner = [&](int ci, int cj, float ox, float oy)
    {
        const std::size_t k = static_cast<std::size_t>((iy + cj) * (m_nx + 1) + ix + ci) * 2;
        return m_gradients[k] * ox + m_gradients[k + 1] * oy;
    };
    const float v00 = corner(0, 0, dx, dy);
    const float v10 = corner(1, 0, dx - 1.f, dy);
    const float v01 = corner(0, 1, dx, dy - 1.f);
    const float v11 = corner(1, 1, dx - 1.f, dy - 1.f);
    const float tx = fade(dx);
    const float ty = fade(dy);
    const float a = v00 + (v10 - v00) * tx;
    const float b = v01 + (v11 - v01) * tx;
    return (a + (b - a) * ty) * 1.5f;
}

TileNoise::TileNoise(const TileSeams& seams, std::uint32_t channel, int largestSpacing, int octaves,
                     float stretchY)
{
    float weight = 1.f;
    int spacing = largestSpacing;
    // The loop stops at the requested count or once spacing drops below 2, so a largest spacing of
    // 8 yields at most three octaves: 8, 4 and 2.
    for (int o = 0; o < octaves && spacing >= 2; ++o)
    {
        // The vertical spacing is stretched, kept within 1..64 and lowered until it divides 64, as
        // TileLattice requires; for example, 32 with stretchY 0.75 gives 24, which is lowered to
        // 16.
        int sy = static_cast<int>(spacing * stretchY);
        if (sy > 64)
            sy = 64;
        if (sy < 1)
            sy = 1;
        while (64 % sy != 0)
            --sy;
        // Each octave hashes its own channel from its index, while all octaves share the seams, so
        // every octave stays seamless.
        m_octaves.emplace_back(seams, hashCombine(channel, static_cast<std::uint32_t>(o)), spacing,
                               sy);
        m_weights.push_back(weight);
        // Weights fall by 0.55 per octave: 1, 0.55 and 0.3025 for three octaves.
        weight *= 0.55f;
        spacing /= 2;
    }
    float total = 0.f;
    for (float w : m_weights)
        total += w;
    // After normalising, the weights sum to one; the three weights above become about 0.54, 0.30
    // and 0.16.
    for (float& w : m_weights)
        w /= total;
}

float TileNoise::at(float x, float y) const
{
    float sum = 0.f;
    for (std::size_t i = 0; i < m_octaves.size(); ++i)
        sum += m_octaves[i].at(x, y) * m_weights[i];
    return sum;
}

} // namespace assetgen
