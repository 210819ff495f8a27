/*
 * Paints the 64×64 terrain art: ground, rock, wall and pillar tiles, small props and two-layer
 * trees. Ground tiles give each pixel a score per ground kind from smooth corner weights plus
 * noise, then blend the kinds' colours with a soft maximum. Rock tiles build a height field from
 * the corner rock levels and use it for the outline, the cast shadow, the solid mask, the shading
 * and the south cliff face. Wall tiles come from the `onTop`/`onFace` shape tests on a join
 * bitmask. Pillars, props and trees are drawn with signed-distance fills, and each variant gets
 * its own hash seed.
 */
#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace assetgen
{
namespace
{

// Side of every tile and prop canvas in pixels; `cornerWeights` also divides by it, so corner
// blending always spans exactly one tile.
const int kSize = 64;

float ease(float t)
{
    return t * t * (3.f - 2.f * t);
}

// Weights of the four corners at a point of the tile. Their slopes vanish at the tile's
// border, so slopes stay continuous from one tile to the next.
std::array<float, 4> cornerWeights(float x, float y)
{
    // Index 0 weights the corner at (0,0), 1 the one at (kSize,0), 2 the one at (0,kSize) and 3
    // the one at (kSize,kSize). The four always sum to 1, and at the tile centre each is 0.25.
    const float wx = ease(clamp01(x / kSize));
    const float wy = ease(clamp01(y / kSize));
    return {(1.f - wx) * (1.f - wy), wx * (1.f - wy), (1.f - wx) * wy, wx * wy};
}

// A per-pixel hash value with no spatial smoothing. Callers subtract 0.5 to centre it, for grain.
float speck(std::uint32_t seed, int x, int y)
{
    return unitOf(hashOf(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
}

Rgba multiply(const Rgba& c, float f)
{
    // Scales only the colour channels and clamps each one to [0,1]. Alpha passes through
    // untouched.
    return Rgba{clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a};
}

} // namespace

// `ground[c]` gives the kind index at corner c, and `lush[c]` gives its lushness. The output is
// fully opaque: kinds 0, 1 and 2 paint as grass, earth and sand. Every noise field is built from
// `seams` with its own seed.
Canvas paintGroundTile(const Corners& ground, const Corners& lush, const TileSeams& seams)
{
    Canvas tile(kSize, kSize);
    // Each kind has its own edge noise, so the border of one kind wobbles independently of the
    // others.
    const TileNoise edges[kGroundKinds] = {
        TileNoise(seams, 101, 32, 3), TileNoise(seams, 102, 32, 3), TileNoise(seams, 103, 32, 3)};
    const TileNoise tone(seams, 110, 32, 4);
    const TileNoise fine(seams, 111, 8, 2);
    const TileNoise blades(seams, 112, 2, 2, 4.f);
    const TileNoise lushness(seams, 113, 32, 2);
    const TileNoise pebbles(seams, 114, 8, 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const auto w = cornerWeights(fx, fy);
            float score[kGroundKinds];
            // Starts far below any score, so the first kind always replaces it.
            float best = -1e9f;
            // Scores are sums of non-negative weights, so 0 is a safe floor. `plain` reaches 1
            // when every corner has the same kind.
            float plain = 0.f;
            for (int t = 0; t < kGroundKinds; ++t)
            {
                score[t] = 0.f;
                for (int c = 0; c < 4; ++c)
                    if (ground[static_cast<std::size_t>(c)] == t)
                        score[t] += w[static_cast<std::size_t>(c)];
                plain = std::max(plain, score[t]);
            }
            // Borders wander further where kinds meet than inside one kind, so a border
            // does not run straight along a row of tiles.
            const float wander = 0.7f + 1.6f * (1.f - plain);
            for (int t = 0; t < kGroundKinds; ++t)
            {
                score[t] += wander * edges[t].at(fx, fy);
                best = std::max(best, score[t]);
            }
            float share[kGroundKinds];
            float total = 0.f;
            for (int t = 0; t < kGroundKinds; ++t)
            {
                // A soft maximum with temperature 0.04. Subtracting `best` keeps every exponent at
                // or below zero, and the winner contributes exactly 1, so `total` is at least 1. A
                // kind 0.04 behind gets share e^-1≈0.37 of the winner's, and one 0.2 behind gets
                // e^-5≈0.007, so borders are narrow but antialiased.
                share[t] = std::exp((score[t] - best) / 0.04f);
                total += share[t];
            }
            // Lushness is noise plus half of the corner-weighted lush values. The smoothstep then
            // maps it to a 0..1 blend between the dry and lush grass palettes.
            float lushWeight = 0.3f * lushness.at(fx, fy);
            for (int c = 0; c < 4; ++c)
                lushWeight +=
                    w[static_cast<std::size_t>(c)] * lush[static_cast<std::size_t>(c)] * 0.5f;
            const float l = smoothstep(0.05f, 0.95f, lushWeight);
            // Tone noise is amplified 2.2 times, clamped to [-1,1] and mapped to [0,1]. It chooses
            // between the darker and lighter shade of each kind.
            const float v = std::max(-1.f, std::min(1.f, tone.at(fx, fy) * 2.2f)) * 0.5f + 0.5f;
            const float f = fine.at(fx, fy);
            const float u = speck(seams.inside, x, y) - 0.5f;

            // The grass shade is picked by `v` within each palette pair, then by `l` between the
            // pairs. Its brightness varies with the blade noise, the fine noise and the per-pixel
            // grain.
            const Rgba grass = multiply(mix(mix(rgb(98, 140, 56), rgb(122, 156, 64), v),
                                            mix(rgb(72, 122, 48), rgb(90, 136, 54), v), l),
                                        1.f + 0.2f * blades.at(fx, fy) + 0.06f * f + 0.08f * u);
            Rgba earth =
                multiply(mix(rgb(104, 78, 54), rgb(132, 100, 68), v), 1.f + 0.1f * f + 0.16f * u);
            const float pe = pebbles.at(fx, fy);
            // Where the pebble noise passes 0.5..0.6, earth shifts up to 70% toward a pale stone
            // colour.
            earth = mix(earth, rgb(150, 134, 110), smoothstep(0.5f, 0.6f, pe) * 0.7f);
            Rgba sand = multiply(mix(rgb(170, 146, 104), rgb(192, 168, 122), v),
                                 1.f + 0.07f * f + 0.09f * u);
            // Sand takes the opposite tail of the same pebble field and darkens where that noise
            // is low. Pebbles in earth and in sand therefore never coincide.
            sand = mix(sand, rgb(128, 112, 88), smoothstep(-0.5f, -0.6f, pe) * 0.6f);

            const Rgba kinds[kGroundKinds] = {grass, earth, sand};
            // Starts as opaque black, and each kind adds its colour weighted by its normalised
            // share.
            Rgba out{0.f, 0.f, 0.f, 1.f};
            float border = 0.f;
            for (int t = 0; t < kGroundKinds; ++t)
            {
                const float s = share[t] / total;
                out.r += kinds[t].r * s;
                out.g += kinds[t].g * s;
                out.b += kinds[t].b * s;
                // `border` is the sum of s(1-s). It is 0 where one kind owns the pixel, 0.5 for
                // two equal kinds and 2/3 for three. The final multiply therefore darkens a
                // two-way seam to 0.75 brightness, which outlines the borders.
                border += s * (1.f - s);
            }
            tile.set(x, y, multiply(out, 1.f - 0.5f * border));
        }
    return tile;
}

// `rock[c]` is a rock level per corner, and any level above 0 counts as rock for the outline.
// `solid` is resized to kSize² in row-major order (y*kSize+x) and set to 1 where the height passes
// 0.5. Every pixel first gets its shadow colour, and rock is then blended over it by coverage.
Canvas paintRockTile(const Corners& rock, const TileSeams& seams, std::vector<std::uint8_t>& solid)
{
    Canvas tile(kSize, kSize);
    solid.assign(kSize * kSize, 0);
    const TileNoise shape(seams, 201, 32, 3);
    const TileNoise relief(seams, 202, 32, 2);
    const TileNoise grit(seams, 206, 4, 2);
    const TileNoise cracks(seams, 203, 8, 3);
    const TileNoise streaks(seams, 204, 2, 2, 16.f);
    const TileNoise moss(seams, 205, 16, 2);
    auto height = [&](float x, float y)
    {
        // The height is the corner-weighted 0/1 rock mask plus outline noise, and its 0.5 contour
        // is the rock's edge. With two rock corners on the left, the centre weights sum to 0.5, so
        // the noise alone decides the edge there.
        const auto w = cornerWeights(x, y);
        float h = 0.38f * shape.at(x, y);
        for (int c = 0; c < 4; ++c)
            h += w[static_cast<std::size_t>(c)] *
                 (rock[static_cast<std::size_t>(c)] > 0 ? 1.f : 0.f);
        return h;
    };
    // Deeper into the range the rock rises: the corner levels make the slopes.
    auto surface = [&](float x, float y)
    {
        // This second field is used only for shading. Each corner level adds 30, `relief` adds
        // ridges that peak where it crosses zero, and cracks and grit add fine detail.
        const auto w = cornerWeights(x, y);
        float level = 0.f;
        for (int c = 0; c < 4; ++c)
            level += w[static_cast<std::size_t>(c)] * rock[static_cast<std::size_t>(c)];
        return 30.f * level + 9.f * (1.f - 2.f * std::fabs(relief.at(x, y))) +
               0.8f * cracks.at(x, y) + 0.5f * grit.at(x, y);
    };
    // Light from the upper left.
    const float lx = -0.5f, ly = -0.62f, lz = 0.6f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float h = height(fx, fy);
            // Central differences half a pixel to each side give the height's change over one
            // pixel.
            const float gx = height(fx + 0.5f, fy) - height(fx - 0.5f, fy);
            const float gy = height(fx, fy + 0.5f) - height(fx, fy - 0.5f);
            // The floor on the slope avoids dividing by zero where the height is flat.
            const float slope = std::max(std::hypot(gx, gy), 1e-4f);
            // A first-order distance to the 0.5 contour. For example h=0.8 with slope 0.1 gives 3
            // pixels inside, and h=0.45 with slope 0.1 gives -0.5.
            const float inside = (h - 0.5f) / slope;        // pixels from the rock's edge
            // The unit gradient points up the height, so its negation points downhill, away from
            // the rock.
            const float nx = -gx / slope, ny = -gy / slope; // outward from the rock
            if (h > 0.5f)
                solid[static_cast<std::size_t>(y * kSize + x)] = 1;

            // Shadow the rock casts on the ground, longest to the south-east.
            const float cast = clamp01(0.3f + 0.7f * (nx * 0.45f + ny * 0.89f));
            // Outside the rock the shadow fades as exp(distance/11), to about 0.37 of full
            // strength 11 px out. Inside the rock it stays at full strength. `cast` is 1 where the
            // edge normal faces (0.45,0.89) and clamps to 0 on the opposite side. A normal of
            // (0,1) gives 0.3+0.7·0.89≈0.92.
            const float shadowAlpha =
                0.55f * std::exp(std::min(0.f, inside) / 11.f) * smoothstep(0.12f, 0.45f, h) * cast;
            tile.set(x, y, Rgba{0.05f, 0.07f, 0.04f, shadowAlpha});

            // Coverage ramps linearly from 0 at half a pixel outside the edge to 1 at half a pixel
            // inside. Pixels with no coverage keep only the shadow.
            const float coverage = clamp01(inside + 0.5f);
            if (coverage <= 0.f)
                continue;
            const float sx = surface(fx + 0.5f, fy) - surface(fx - 0.5f, fy);
            const float sy = surface(fx, fy + 0.5f) - surface(fx, fy - 0.5f);
            const float nl = std::sqrt(sx * sx + sy * sy + 1.f);
            // The surface normal is (-sx,-sy,1)/nl, dotted with the light vector. Dividing by `lz`
            // makes flat ground score 1, and the result is clamped to 0.2..1.5.
            const float light = std::max(0.2f, std::min(1.5f, (-sx * lx - sy * ly + lz) / nl / lz));
            const float r = relief.at(fx, fy);
            // This is the same corner-level sum `surface` uses. Levels from 1.2 to 2.8 shift the
            // colour from low brown rock to high pale stone.
            float level = 0.f;
            {
                const auto w = cornerWeights(fx, fy);
                for (int k = 0; k < 4; ++k)
                    level += w[static_cast<std::size_t>(k)] * rock[static_cast<std::size_t>(k)];
            }
            // Brown, weathered rock low down; paler, bare stone higher up.
            Rgba c = mix(mix(rgb(112, 98, 84), rgb(150, 136, 116), clamp01(0.5f + r * 1.2f)),
                         mix(rgb(128, 126, 122), rgb(176, 172, 164), clamp01(0.5f + r * 1.2f)),
                         smoothstep(1.2f, 2.8f, level));
            // A light value of 0.2..1.5 becomes a factor of 0.6..1.25, with ±2.5% per-pixel grain.
            c = multiply(c, (0.5f + 0.5f * light) *
                                (1.f + 0.05f * (speck(seams.inside, x, y) - 0.5f)));
            const float crack = std::fabs(cracks.at(fx, fy));
            // Pixels near the zero line of the crack noise (|cracks|<0.03) darken by up to 30%.
            c = multiply(c, 1.f - 0.3f * (1.f - smoothstep(0.f, 0.03f, crack)));
            c = mix(c, rgb(86, 104, 60), 0.35f * smoothstep(0.3f, 0.45f, moss.at(fx, fy)));

            // Cliff face where the rock drops away to the south.
            const float faceDepth = 26.f * clamp01(ny * 1.3f);
            // Only edges whose outward normal points south get a face band. Its depth reaches 26
            // px once ny is 1/1.3≈0.77 or more. Inside the band, `t` rises from 0 at the edge to 1
            // at the band's top, which brightens the face from 0.62 to 1.0. `lip` fades back to
            // the brightened rock top over the last 2 to 3 pixels.
            if (inside < faceDepth)
            {
                const float t = clamp01(inside / faceDepth);
                Rgba face = multiply(rgb(96, 88, 80),
                                     (0.62f + 0.38f * t) * (1.f + 0.25f * streaks.at(fx, fy)));
                face = multiply(face, 1.f - 0.3f * (1.f - smoothstep(0.f, 0.05f, crack)));
                const float lip = smoothstep(faceDepth - 3.f, faceDepth - 1.f, inside);
                c = mix(face, multiply(c, 1.25f), lip);
            }
            else if (inside < 3.f)
            {
                // Edges that do not face south get a brighter rim 3 px wide instead of a cliff.
                c = multiply(c, 1.18f);
            }
            // Alpha is forced to 1 so that `blend` uses only `coverage` as opacity over the shadow
            // already set.
            c.a = 1.f;
            tile.blend(x, y, c, coverage);
        }
    return tile;
}

namespace
{

// The wall is a cross of a column and a row. Their overlap is always top surface, and each join
// bit extends one arm to a tile edge.
const int kBandLeft = 18, kBandRight = 46; // vertical wall run
const int kBandTop = 8, kBandBottom = 34;  // horizontal wall run (top face)
// Rows of wall face hanging below the top surface.
const int kFaceHeight = 22;

bool onTop(int joins, int x, int y)
{
    const bool column = x >= kBandLeft && x < kBandRight;
    const bool row = y >= kBandTop && y < kBandBottom;
    if (column && row)
        return true;
    // Bit 1 runs the column up to y=0, bit 4 runs it down to the bottom edge, bit 2 runs the row
    // right to the edge and bit 8 runs it left to x=0. Coordinates outside the tile are only
    // compared, so callers may pass -1 or kSize.
    if ((joins & 1) && column && y < kBandBottom)
        return true;
    if ((joins & 4) && column && y >= kBandTop)
        return true;
    if ((joins & 2) && row && x >= kBandLeft)
        return true;
    if ((joins & 8) && row && x < kBandRight)
        return true;
    return false;
}

// A pixel is face if it is not top and any of the kFaceHeight rows above it is top.
bool onFace(int joins, int x, int y)
{
    if (onTop(joins, x, y))
        return false;
    for (int k = 1; k <= kFaceHeight && y - k >= 0; ++k)
        if (onTop(joins, x, y - k))
            return true;
    return false;
}

} // namespace

// `footprint` becomes the box around every top and face pixel, with right and bottom exclusive. It
// starts empty so the first covered pixel sets it. The centre square is always top, so the box is
// never empty. With joins=0 it is x 18..46 and y 8..56. The seed mixes `joins` and `variant`, so
// each combination has its own texture.
Canvas paintWallTile(int joins, int variant, Box& footprint)
{
    Canvas tile(kSize, kSize);
    const std::uint32_t seed =
        hashOf(301, static_cast<std::uint32_t>(joins), static_cast<std::uint32_t>(variant));
    footprint = Box{kSize, kSize, 0, 0};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool top = onTop(joins, x, y);
            const bool face = onFace(joins, x, y);
            if (top || face)
            {
                footprint.left = std::min(footprint.left, x);
                footprint.top = std::min(footprint.top, y);
                footprint.right = std::max(footprint.right, x + 1);
                footprint.bottom = std::max(footprint.bottom, y + 1);
            }
            const float n = fieldNoise(seed, x + 0.5f, y + 0.5f, 6.f, 2);
            const float u = speck(seed, x, y) - 0.5f;
            if (top)
            {
                // A hash of each 16×16 cell gives each paving stone its own brightness in
                // 0.9..1.1. Lines where x or y is a multiple of 16 are darkened as joints.
                const int stone = static_cast<int>(hashOf(seed, static_cast<std::uint32_t>(x / 16),
                                                          static_cast<std::uint32_t>(y / 16)) %
                                                   1000);
                Rgba c = multiply(rgb(172, 164, 148),
                                  0.9f + 0.2f * stone / 1000.f + 0.06f * n + 0.06f * u);
                if (x % 16 == 0 || y % 16 == 0)
                    c = multiply(c, 0.72f);
                // Dark rim where the top ends, light where it faces the sun.
                if (!onTop(joins, x, y + 1) && y + 1 < kSize)
                    c = multiply(c, 1.2f);
                // The west, north and east edges of the top are darkened. The tile-bound tests
                // leave pixels on the tile border unrimmed, so a wall continuing into the next
                // tile shows no seam.
                if ((!onTop(joins, x - 1, y) && x > 0) || (!onTop(joins, x, y - 1) && y > 0) ||
                    (!onTop(joins, x + 1, y) && x + 1 < kSize))
                    c = multiply(c, 0.62f);
                // Variant 2 adds dark cracks along the zero line of a second noise field.
                if (variant == 2 &&
                    std::fabs(fieldNoise(seed + 7, x + 0.5f, y + 0.5f, 10.f, 2)) < 0.03f)
                    c = multiply(c, 0.6f);
                tile.set(x, y, c);
            }
            else if (face)
            {
                // Counts the rows up to the nearest top pixel. `onFace` guaranteed one within
                // kFaceHeight, so the loop ends.
                int k = 1;
                while (!onTop(joins, x, y - k))
                    ++k;
                // Bricks are 8 rows tall and 16 px wide, and every other course is shifted by 8 px
                // for a running bond.
                const int row = (k - 1) / 8;
                const int brickX = (x + (row % 2) * 8);
                Rgba c = multiply(rgb(120, 110, 98), 0.95f + 0.08f * n + 0.08f * u);
                if ((k - 1) % 8 == 0 || brickX % 16 == 0)
                    c = multiply(c, 0.7f);
                // The face darkens with distance below the top, by 35% at kFaceHeight.
                c = multiply(c, 1.f - 0.35f * (k / static_cast<float>(kFaceHeight)));
                // Variant 1 grows moss that thickens toward the foot of the face.
                if (variant == 1)
                    c = mix(c, rgb(70, 100, 50),
                            0.7f *
                                smoothstep(0.1f, 0.3f,
                                           fieldNoise(seed + 3, x + 0.5f, y + 0.5f, 9.f, 2)) *
                                (k / static_cast<float>(kFaceHeight)));
                tile.set(x, y, c);
            }
            else
            {
                // Contact shadow below the face and to the east of the wall.
                float shade = 0.f;
                // The nearest face pixel above, or wall pixel to the west, within 8 px sets the
                // shade. The first hit wins. At k=1 the shade is 0.38, and at k=5 it is
                // 0.38·0.5=0.19.
                for (int k = 1; k <= 8; ++k)
                    if ((y - k >= 0 && onFace(joins, x, y - k)) ||
                        (x - k >= 0 && (onTop(joins, x - k, y) || onFace(joins, x - k, y))))
                    {
                        shade = 0.38f * (1.f - (k - 1) / 8.f);
                        break;
                    }
                if (shade > 0.f)
                    tile.set(x, y, Rgba{0.04f, 0.05f, 0.03f, shade});
            }
        }
    return tile;
}

// Returns a fixed footprint whatever the variant. The fills run in order (ground shadow, plinth,
// shaft, broken cap), and each later fill overlaps the earlier ones.
Canvas paintPillarTile(int variant, Box& footprint)
{
    Canvas tile(kSize, kSize);
    footprint = Box{16, 14, 48, 58};
    const std::uint32_t seed = hashOf(311, static_cast<std::uint32_t>(variant));
    tile.fill(
        20, 44, 64, 64, [](float x, float y) { return sdEllipse(x, y, 38, 56, 20, 6); },
        Rgba{0.04f, 0.05f, 0.03f, 0.35f});
    // Plinth.
    tile.fill(
        14, 44, 50, 60, [](float x, float y) { return sdBox(x, y, 16, 46, 48, 58, 1.f); },
        [](float, float y) { return y < 50 ? rgb(176, 168, 152) : rgb(118, 108, 96); });
    // Shaft, rounder on the light side; a broken, slanted top.
    const float broken = 14.f + 6.f * variant;
    tile.fill(
        18, 8, 46, 50,
        [=](float x, float y)
        { return std::max(sdBox(x, y, 21, 8, 43, 48), broken + (x - 21) * 0.25f - y); },
        [=](float x, float y)
        {
            // `t` runs from 0 at the shaft's left side to 1 at its right. The brightness is 1.0 at
            // the left, peaks near t≈0.18 and falls to 0.65 at the right. Every fifth column is
            // darkened as a flute.
            const float t = (x - 21) / 22.f;
            Rgba c =
                multiply(rgb(176, 168, 152), 1.1f - 0.45f * t * t - 0.1f * (1.f - t) * (1.f - t));
            if (static_cast<int>(x - 21) % 5 == 0)
                c = multiply(c, 0.85f);
            return multiply(c, 1.f + 0.06f * fieldNoise(seed, x, y, 5.f, 2));
        });
    tile.fill(
        18, 8, 46, 40,
        [=](float x, float y) {
            // A band 2 px each side of the break line, clipped to the shaft's width, paints the
            // paler broken stone on top.
            return std::max(std::fabs(y - (broken + (x - 21) * 0.25f)) - 2.f,
                            sdBox(x, y, 21, 0, 43, 64));
        },
        rgb(198, 190, 174));
    return tile;
}

Canvas paintProp(Prop kind, int variant)
{
    Canvas art(kSize, kSize);
    // The seed mixes kind and variant. Every case draws its numbers in order, so adding or
    // removing an `rng` call changes every shape drawn after it.
    Rng rng(hashOf(401, static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(variant)));
    const Rgba shadow{0.03f, 0.05f, 0.02f, 0.3f};
    switch (kind)
    {
    case Prop::Stones:
    case Prop::Rubble:
    {
        const int count = kind == Prop::Rubble ? 3 + rng.below(3) : 1 + rng.below(3);
        for (int i = 0; i < count; ++i)
        {
            const float cx = rng.range(18.f, 46.f), cy = rng.range(22.f, 46.f);
            const float rx = kind == Prop::Rubble ? rng.range(4.f, 8.f) : rng.range(5.f, 12.f);
            const float ry = rx * rng.range(0.6f, 0.85f);
            const Rgba base = kind == Prop::Rubble ? rgb(166, 158, 142) : rgb(134, 130, 124);
            const float tint = rng.range(0.85f, 1.1f);
            // The shadow ellipse is offset by (+2,+3) so that it falls to the lower right of each
            // stone.
            art.fill(
                cx - rx, cy - ry, cx + rx + 4, cy + ry + 5,
                [=](float x, float y) { return sdEllipse(x, y, cx + 2, cy + 3, rx, ry); }, shadow);
            // Rubble uses rounded boxes whose upper part is lit (1.1) and lower part shaded
            // (0.75). Stones use ellipses that are brighter toward the upper left and darker on
            // their lower half.
            if (kind == Prop::Rubble)
                art.fill(
                    cx - rx, cy - ry, cx + rx, cy + ry,
                    [=](float x, float y)
                    { return sdBox(x, y, cx - rx, cy - ry, cx + rx, cy + ry, 1.5f); },
                    [=](float, float y)
                    { return multiply(base, tint * (y < cy - ry * 0.2f ? 1.1f : 0.75f)); });
            else
                art.fill(
                    cx - rx, cy - ry, cx + rx, cy + ry,
                    [=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); },
                    [=](float x, float y)
                    {
                        const float lx = (x - cx) / rx, ly = (y - cy) / ry;
                        return multiply(base, tint * (1.15f - 0.3f * (lx + ly) * 0.5f -
                                                      0.25f * std::max(0.f, ly)));
                    });
        }
        break;
    }
    case Prop::Flowers:
    {
        const Rgba petals[5] = {rgb(246, 244, 236), rgb(250, 214, 70), rgb(176, 120, 230),
                                rgb(240, 96, 120), rgb(120, 170, 250)};
        // The petal colour is picked by the variant, cycling through the five.
        const Rgba petal = petals[variant % 5];
        const int count = 4 + rng.below(5);
        for (int i = 0; i < count; ++i)
        {
            const float cx = rng.range(12.f, 52.f), cy = rng.range(14.f, 50.f);
            const float r = rng.range(2.2f, 3.4f);
            art.fill(
                cx - 4, cy, cx + 4, cy + 8,
                [=](float x, float y)
                { return sdCapsule(x, y, cx, cy + 1, cx + 0.5f, cy + 6, 0.7f); },
                rgb(50, 100, 40));
            for (int p = 0; p < 5; ++p)
            {
                // The five petals are 1.2566 rad (a fifth of a turn) apart. Each flower's ring is
                // turned by its index, and the ring is squashed vertically by 0.8.
                const float a = p * 1.2566f + i;
                const float px = cx + std::cos(a) * r, py = cy + std::sin(a) * r * 0.8f;
                art.fill(
                    px - r, py - r, px + r, py + r,
                    [=](float x, float y) { return sdCircle(x, y, px, py, r * 0.65f); },
                    multiply(petal, rng.range(0.9f, 1.05f)));
            }
            art.fill(
                cx - 2, cy - 2, cx + 2, cy + 2,
                [=](float x, float y) { return sdCircle(x, y, cx, cy, 1.1f); }, rgb(250, 200, 60));
        }
        break;
    }
    case Prop::Bush:
    {
        // The blob positions are generated before any are drawn, and are then used in the drawing
        // loop.
        const float cx = rng.range(28.f, 36.f), cy = rng.range(30.f, 36.f);
        art.fill(
            4, 20, 64, 62,
            [=](float x, float y) { return sdEllipse(x, y, cx + 4, cy + 12, 24, 9); },
            Rgba{0.03f, 0.05f, 0.02f, 0.35f});
        const int blobs = 5 + rng.below(3);
        std::vector<float> bx, by, br;
        for (int i = 0; i < blobs; ++i)
        {
            const float a = rng.range(0.f, 6.283f);
            const float d = rng.range(0.f, 11.f);
            bx.push_back(cx + std::cos(a) * d);
            by.push_back(cy + std::sin(a) * d * 0.7f);
            br.push_back(rng.range(8.f, 12.f));
        }
        // Odd variants get six red berries drawn over the leaves.
        const bool berries = variant % 2 == 1;
        for (int i = 0; i < blobs; ++i)
        {
            const float x0 = bx[static_cast<std::size_t>(i)], y0 = by[static_cast<std::size_t>(i)],
                        r = br[static_cast<std::size_t>(i)];
            art.fill(
                x0 - r, y0 - r, x0 + r, y0 + r,
                [=](float x, float y) { return sdCircle(x, y, x0, y0, r); },
                [=](float x, float y)
                {
                    const float lx = (x - x0) / r, ly = (y - y0) / r;
                    // Each blob is lit from the upper left by its own local offset, which makes
                    // the bush read as a cluster of balls.
                    const float lit = clamp01(0.6f - 0.45f * lx - 0.55f * ly);
                    // The leaf noise uses a fixed seed, so the texture depends only on position,
                    // not on the variant.
                    const float leaf = fieldNoise(77, x, y, 2.5f, 2);
                    return multiply(mix(rgb(30, 70, 30), rgb(96, 150, 60), lit),
                                    1.f + 0.25f * leaf);
                });
        }
        if (berries)
            for (int i = 0; i < 6; ++i)
            {
                const float x0 = cx + rng.range(-12.f, 12.f), y0 = cy + rng.range(-8.f, 8.f);
                art.fill(
                    x0 - 2, y0 - 2, x0 + 2, y0 + 2,
                    [=](float x, float y) { return sdCircle(x, y, x0, y0, 1.4f); },
                    rgb(200, 40, 60));
            }
        break;
    }
    case Prop::Tuft:
    {
        const float cx = rng.range(24.f, 40.f), cy = rng.range(38.f, 48.f);
        const int count = 9 + rng.below(7);
        for (int i = 0; i < count; ++i)
        {
            const float bx = cx + rng.range(-9.f, 9.f);
            const float lean = rng.range(-7.f, 7.f);
            const float len = rng.range(9.f, 18.f);
            const Rgba c = mix(rgb(70, 120, 44), rgb(150, 180, 80), rng.unit());
            art.fill(
                bx - 10, cy - len - 2, bx + 10, cy + 2,
                [=](float x, float y) {
                    // Each blade is a triangle with a 2.8 px base on the line y=cy, leaning up to
                    // 7 px sideways at its tip.
                    return sdPolygon(x, y, {bx - 1.4f, cy, bx + lean, cy - len, bx + 1.4f, cy});
                },
                c);
        }
        break;
    }
    case Prop::Mushrooms:
    {
        const int count = 2 + rng.below(3);
        // Even variants give red caps with three white spots, and odd variants give brown caps.
        const bool red = variant % 2 == 0;
        for (int i = 0; i < count; ++i)
        {
            const float cx = rng.range(18.f, 46.f), cy = rng.range(24.f, 46.f);
            const float r = rng.range(3.5f, 6.f);
            art.fill(
                cx - r, cy, cx + r + 3, cy + 6,
                [=](float x, float y) { return sdEllipse(x, y, cx + 1, cy + 4, r, 2); }, shadow);
            art.fill(
                cx - 2, cy - 3, cx + 2, cy + 4,
                [=](float x, float y)
                { return sdBox(x, y, cx - 1.3f, cy - 2, cx + 1.3f, cy + 3.5f, 1.f); },
                rgb(236, 226, 206));
            // The cap ellipse is cut flat just above the stem top at y=cy-1. Its shade falls from
            // 1.1 at the left to 0.8 at the right.
            art.fill(
                cx - r, cy - r, cx + r, cy,
                [=](float x, float y)
                { return std::max(sdEllipse(x, y, cx, cy - 1.5f, r, r * 0.75f), y - (cy - 1.f)); },
                [=](float x, float)
                {
                    return multiply(red ? rgb(210, 50, 40) : rgb(170, 120, 70),
                                    1.1f - 0.3f * (x - cx + r) / (2 * r));
                });
            if (red)
                for (int k = 0; k < 3; ++k)
                {
                    const float dx = cx + (k - 1) * r * 0.45f, dy = cy - 2.5f - (k % 2) * 1.5f;
                    art.fill(
                        dx - 1, dy - 1, dx + 1, dy + 1,
                        [=](float x, float y) { return sdCircle(x, y, dx, dy, 0.7f); },
                        rgb(250, 246, 236));
                }
        }
        break;
    }
    }
    return art;
}

// The base canvas holds the ground shadow and trunk, and the crown canvas holds the foliage on its
// own. The palette cycles through the variant modulo 4.
TreeArt paintTree(int variant)
{
    TreeArt tree;
    Rng rng(hashOf(501, static_cast<std::uint32_t>(variant)));
    struct Palette
    {
        Rgba dark, light;
    };
    const Palette palettes[4] = {{rgb(28, 70, 30), rgb(110, 164, 64)},
                                 {rgb(22, 60, 46), rgb(84, 140, 92)},
                                 {rgb(110, 56, 20), rgb(232, 170, 62)},
                                 {rgb(40, 86, 30), rgb(150, 190, 72)}};
    const Palette palette = palettes[variant % 4];

    // Shadow of the crown on the ground, then the trunk with its roots.
    tree.base.fill(
        20, 200, 192, 256, [](float x, float y) { return sdEllipse(x, y, 110, 236, 70, 18); },
        [](float x, float y)
        {
            // The shadow is at full 0.38 alpha out to half the ellipse's radius, then fades to 0
            // at its rim.
            const float dx = (x - 110) / 70, dy = (y - 236) / 18;
            return Rgba{0.03f, 0.05f, 0.02f,
                        0.38f * (1.f - smoothstep(0.5f, 1.f, std::sqrt(dx * dx + dy * dy)))};
        });
    tree.base.fill(
        70, 140, 124, 250,
        [](float x, float y)
        {
            return std::min(sdPolygon(x, y, {86, 242, 106, 242, 102, 150, 90, 150}),
                            std::min(sdCapsule(x, y, 88, 239, 76, 246, 3.5f),
                                     sdCapsule(x, y, 104, 239, 116, 245, 3.5f)));
        },
        [](float x, float y)
        {
            // The trunk darkens left to right across its 20 px width, with bark streaks from noise
            // stretched vertically.
            const float t = clamp01((x - 86) / 20);
            Rgba c = mix(rgb(122, 88, 58), rgb(64, 42, 28), t);
            return multiply(c, 1.f + 0.2f * fieldNoise(9, x * 3.f, y * 0.3f, 3.f, 2));
        });

    // Crown: overlapping leafy balls lit from the upper left.
    const int blobs = 7 + rng.below(3);
    std::vector<float> bx, by, br;
    for (int i = 0; i < blobs; ++i)
    {
        const float a = rng.range(0.f, 6.283f);
        // Ball 0 is a radius-50 core fixed at (96,112). The others sit 22 to 46 px away, with
        // vertical offsets squashed by 0.8.
        const float d = i == 0 ? 0.f : rng.range(22.f, 46.f);
        bx.push_back(96.f + std::cos(a) * d);
        by.push_back(112.f + std::sin(a) * d * 0.8f);
        br.push_back(i == 0 ? 50.f : rng.range(26.f, 40.f));
    }
    // The crown outline is the union (minimum distance) of all the ball circles.
    auto crownShape = [=](float x, float y)
    {
        float d = 1e9f;
        for (std::size_t i = 0; i < bx.size(); ++i)
            d = std::min(d, sdCircle(x, y, bx[i], by[i], br[i]));
        return d;
    };
    const std::uint32_t leafSeed = hashOf(502, static_cast<std::uint32_t>(variant));
    tree.crown.fill(0, 10, 192, 210, crownShape,
                    [=](float x, float y)
                    {
                        // Light each point by the ball it lies deepest in.
                        float best = -1.f, lx = 0.f, ly = 0.f;
                        for (std::size_t i = 0; i < bx.size(); ++i)
                        {
                            // Depth is 1 at a ball's centre and 0 on its circle. The deepest ball
                            // supplies the local offset, which sets a hemisphere normal whose z is
                            // `nz`.
                            const float depth = 1.f - std::hypot(x - bx[i], y - by[i]) / br[i];
                            if (depth > best)
                            {
                                best = depth;
                                lx = (x - bx[i]) / br[i];
                                ly = (y - by[i]) / br[i];
                            }
                        }
                        const float nz = std::sqrt(std::max(0.f, 1.f - lx * lx - ly * ly));
                        // The normal is dotted with an upper-left light, then halved and raised by
                        // 0.45 before the palette mix, so even unlit sides keep some of the
                        // dark-to-light range.
                        const float lit =
                            clamp01(0.5f * (-0.55f * lx - 0.65f * ly + 0.55f * nz) + 0.45f);
                        const float leaves = fieldNoise(leafSeed, x, y, 4.f, 2);
                        Rgba c = mix(palette.dark, palette.light, clamp01(lit + 0.25f * leaves));
                        // The lower crown, from y 130 to 190, darkens by up to 30%.
                        c = multiply(c, 1.f - 0.3f * smoothstep(130.f, 190.f, y));
                        // Pixels within 1.5 px of the crown outline are darkened to 70% as an
                        // outline.
                        const float rim = crownShape(x, y);
                        if (rim > -1.5f)
                            c = multiply(c, 0.7f);
                        return c;
                    });
    return tree;
}

} // namespace assetgen
