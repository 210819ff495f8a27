/*
 * Generates a 100 by 100 tile arena for a tile-map game and writes its tilesets, map file and
 * optional preview pictures. designArena lays out the terrain around a fixed start point and four
 * spawn points. Per corner it sets rock level, ground kind and lushness; per cell it places ruin
 * walls, pillars, trees and small props. writeArena turns each cell's four corners and edge seams
 * into ground and rock tiles, reusing a tile whenever the same key comes up again, and puts walls,
 * props and tree parts into a third tileset. It builds cliff colliders from the rock tiles' solid
 * masks and ruin colliders from wall footprints, checks the keep-clear and reachability rules,
 * then writes the pictures and a Tiled TMX file. Gids depend on the tileset order (ground, rock,
 * props), so rock gids stay unresolved until the ground count is final.
 */
#include "arena.h"

#include "canvas.h"
#include "noise.h"
#include "pictures.h"
#include "terrain.h"
#include "tileset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace assetgen
{
namespace
{

const int kCells = 100; // the arena is kCells x kCells tiles
// Corners sit on the grid lines, so there are one more per side than cells (101 by 101), and each
// inner corner is shared by four cells.
const int kCorners = kCells + 1;
const int kTile = 64;
// Side of the arena in pixels: 100 tiles of 64 px, that is 6400.
const int kWorld = kCells * kTile;

struct Vec
{
    float x;
    float y;
};

// Where the game puts the player and the wave enemies.
const Vec kStart{3200.f, 2900.f};
// Spawn points lie north, west, south and east of kCentre, each roughly 1960 px away.
const Vec kSpawns[4] = {{3250.f, 1290.f}, {1300.f, 3270.f}, {3250.f, 5230.f}, {5230.f, 3260.f}};
// Middle of the four spawn points: the arena is laid out around it.
const Vec kCentre{3265.f, 3260.f};
// Nothing solid comes this close to the start or a spawn point.
const float kKeepClear = 300.f;

float distance(Vec a, Vec b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p onto the segment, clamps the parameter to the segment's ends and measures to that
// point. A zero-length segment gives t = 0, which is the distance to a.
float distanceToSegment(Vec p, Vec a, Vec b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float len2 = abx * abx + aby * aby;
    const float t = len2 > 0.f ? clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / len2) : 0.f;
    return std::hypot(p.x - a.x - abx * t, p.y - a.y - aby * t);
}

// Smallest absolute difference between two angles in radians, in the range 0 to pi. For example,
// 0.1 and 6.2 differ by 6.1, which is more than pi, so the result is 2π − 6.1 ≈ 0.183.
float angleBetween(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 6.2831853f);
    return d > 3.1415927f ? 6.2831853f - d : d;
}

// Holds cell units for ruin areas and pixels for colliders; the code using it decides which.
struct Rect
{
    int x, y, width, height;
};

// A ruin drawn from a little plan: '#' wall, 'o' pillar.
struct RuinPlan
{
    // The width of the ruin area is taken from the first row only, so rows after it may be
    // shorter.
    int column, row; // top-left cell
    std::vector<std::string> rows;
};

// Everything designArena decides, before any tile is painted. Per-corner vectors are indexed by
// corner() and per-cell ones by cell(). rock ends as 0 for open ground or levels 1 to 3. lush is
// only ever nonzero on grass.
struct Design
{
    // Per corner.
    std::vector<std::uint8_t> rock, ground, lush;
    // Per cell: 0 nothing, 1 wall, 2 pillar.
    std::vector<std::uint8_t> wall;
    // 1 for cells within two cells of a ruin plan's rectangle; it raises tree odds and adds
    // rubble.
    std::vector<std::uint8_t> nearRuin;
    // Per cell, -1 for none.
    std::vector<int> prop;      // index into the prop kinds x variants
    // A tree covers a 3 by 4 block of cells; the part is the cell's place in it, column part % 3
    // and row part / 3.
    std::vector<int> treeBase;  // tree variant * 12 + part
    std::vector<int> treeCrown; // tree variant * 12 + part
    // The four wandering lanes from the centre out past each spawn point, used to lay sand.
    std::vector<std::array<Vec, 12>> paths;
};

// Row-major with a stride of kCorners, so corner(c + 1, r + 1) is valid for every cell c, r.
int corner(int i, int j)
{
    return j * kCorners + i;
}

int cell(int c, int r)
{
    return r * kCells + c;
}

// Places 12 points on the ray from kCentre through the target, reaching 700 px beyond it. Each
// point is pushed sideways by noise scaled to 120 px. The push is ramped in by min(1, 4t), so the
// first point is exactly the centre. At i = 1, t ≈ 0.091, so only about 36% of the push applies.
std::array<Vec, 12> pathTo(Vec target, std::uint32_t seed)
{
    // From the middle out past the spawn point into its mountain pass, wandering a little.
    const float dx = target.x - kCentre.x, dy = target.y - kCentre.y;
    const float len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len;
    std::array<Vec, 12> points;
    for (int i = 0; i < 12; ++i)
    {
        const float t = i / 11.f;
        const float along = t * (len + 700.f);
        const float wander =
            i == 0 ? 0.f : 120.f * fieldNoise(seed, along, 0.f, 700.f, 2) * std::min(1.f, t * 4.f);
        points[static_cast<std::size_t>(i)] =
            Vec{kCentre.x + ux * along - uy * wander, kCentre.y + uy * along + ux * wander};
    }
    return points;
}

// Minimum distance over the path's 11 segments; 1e9 acts as infinity.
float distanceToPath(Vec p, const std::array<Vec, 12>& path)
{
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        best = std::min(best, distanceToSegment(p, path[i], path[i + 1]));
    return best;
}

// How far the open arena reaches from the centre in a direction: a wandering rim with a
// pass cut out towards each spawn point.
float rimRadius(float angle)
{
    // Base radius 2500 px plus noise scaled by 200. The noise is sampled on a circle of radius
    // 1000, so it joins up where the angle wraps round.
    float r = 2500.f +
              200.f * fieldNoise(31, std::cos(angle) * 1000.f, std::sin(angle) * 1000.f, 900.f, 3);
    for (const Vec& s : kSpawns)
    {
        // Adds a Gaussian bump of 360 px centred on each spawn direction, with a width of 0.09
        // radians. At 0.09 radians off the direction the bump is still 360·e⁻¹ ≈ 132 px; well away
        // from it, it is almost nothing.
        const float d = angleBetween(angle, std::atan2(s.y - kCentre.y, s.x - kCentre.x));
        r += 360.f * std::exp(-(d / 0.09f) * (d / 0.09f));
    }
    return r;
}

// Each plan gives the top-left cell and rows of '#' wall, 'o' pillar and '.' open. The four ruins
// sit around the middle of the grid.
std::vector<RuinPlan> ruinPlans()
{
    return {
        {34, 34, {"###.###", "#.....#", "#......", "#.....#", "#o...o#", "##...##"}},
        {61, 34, {"#####..", "#......", "#...o..", "#......", "...####"}},
        {33, 61, {"o.o.o", ".....", "o...o", ".....", "o.o.o"}},
        {63, 62, {"####.", "#..#.", "#....", "##.##"}},
    };
}

// The order of steps matters. Ruins come first because their areas turn the ground to earth. Rock
// depth must be final before rockyCell is used. Trees come before props because props skip tree
// cells. All random draws come from one generator with a fixed seed.
Design designArena()
{
    Design d;
    d.rock.assign(kCorners * kCorners, 0);
    d.ground.assign(kCorners * kCorners, kGrass);
    d.lush.assign(kCorners * kCorners, 0);
    d.wall.assign(kCells * kCells, 0);
    d.nearRuin.assign(kCells * kCells, 0);
    d.prop.assign(kCells * kCells, -1);
    d.treeBase.assign(kCells * kCells, -1);
    d.treeCrown.assign(kCells * kCells, -1);
    for (int s = 0; s < 4; ++s)
        d.paths.push_back(pathTo(kSpawns[s], 40 + static_cast<std::uint32_t>(s)));

    // Ruins first: the floor under them turns to earth.
    std::vector<Rect> ruinAreas;
    for (const RuinPlan& plan : ruinPlans())
    {
        for (std::size_t r = 0; r < plan.rows.size(); ++r)
            for (std::size_t c = 0; c < plan.rows[r].size(); ++c)
            {
                const char k = plan.rows[r][c];
                if (k == '#' || k == 'o')
                    d.wall[static_cast<std::size_t>(
                        cell(plan.column + static_cast<int>(c), plan.row + static_cast<int>(r)))] =
                        k == '#' ? 1 : 2;
            }
        // Pixel-free cell rectangle of the plan, later widened into an earth ellipse; the width
        // comes from the first row.
        const int w = static_cast<int>(plan.rows[0].size()), h = static_cast<int>(plan.rows.size());
        ruinAreas.push_back(Rect{plan.column, plan.row, w, h});
        // Marks the plan rectangle grown by two cells on every side.
        for (int r = plan.row - 2; r < plan.row + h + 2; ++r)
            for (int c = plan.column - 2; c < plan.column + w + 2; ++c)
                d.nearRuin[static_cast<std::size_t>(cell(c, r))] = 1;
    }
    // A ring of old pillars round the middle, clear of the lanes to the spawn points.
    for (int k = 0; k < 8; ++k)
    {
        // The angles are 22.5° + 45°·k, halfway between the axis directions where the spawn lanes
        // run, at radius 720 px. For k = 0: x = 3265 + 665.2 = 3930.2, giving cell 61; y = 3260 +
        // 275.5 = 3535.5, giving cell 55. The pillar stored is 2, the same as an 'o'.
        const float a = (22.5f + 45.f * k) * 3.1415927f / 180.f;
        const int c = static_cast<int>((kCentre.x + 720.f * std::cos(a)) / kTile);
        const int r = static_cast<int>((kCentre.y + 720.f * std::sin(a)) / kTile);
        d.wall[static_cast<std::size_t>(cell(c, r))] = 2;
    }

    for (int j = 0; j < kCorners; ++j)
        for (int i = 0; i < kCorners; ++i)
        {
            // Corner (i, j) sits at pixel (i·64, j·64) on the top-left of cell (i, j).
            const Vec p{static_cast<float>(i * kTile), static_cast<float>(j * kTile)};
            // Noise on the distance makes the rim edge ragged instead of a smooth curve.
            const float dist = distance(p, kCentre) + 150.f * fieldNoise(32, p.x, p.y, 280.f, 3);
            const float rim = rimRadius(std::atan2(p.y - kCentre.y, p.x - kCentre.x));
            bool rock = dist > rim;
            // A corner is cleared of rock if it is within 420 px of the start or a spawn point, or
            // within 300 px of the straight line from a spawn point to the start. Clearing beats
            // the rim, which keeps the keep-clear and reachability checks in writeArena
            // satisfiable.
            bool clear = distance(p, kStart) < kKeepClear + 120.f;
            for (const Vec& s : kSpawns)
            {
                clear = clear || distance(p, s) < kKeepClear + 120.f;
                clear = clear || distanceToSegment(p, s, kStart) < 300.f;
            }
            if (clear)
                rock = false;
            const std::size_t k = static_cast<std::size_t>(corner(i, j));
            d.rock[k] = rock ? 1 : 0;

            float pathDistance = 1e9f;
            for (const auto& path : d.paths)
                pathDistance = std::min(pathDistance, distanceToPath(p, path));
            // Sand follows the lanes in a band of about 64 px, widened or narrowed by noise, plus
            // a noisy disc of about 300 px at the centre.
            const bool sand =
                pathDistance < 64.f + 26.f * fieldNoise(35, p.x, p.y, 200.f, 2) ||
                distance(p, kCentre) < 300.f + 60.f * fieldNoise(36, p.x, p.y, 250.f, 2);
            // Earth covers all rock, a noisy band about 230 px wide just inside the rim, and noise
            // patches above 0.3.
            bool earth = rock || dist > rim - 230.f + 120.f * fieldNoise(37, p.x, p.y, 300.f, 2) ||
                         fieldNoise(33, p.x, p.y, 520.f, 4) > 0.3f;
            // An ellipse around each ruin area, half its size plus 70 px. For the first plan (7 by
            // 6 cells at 34, 34) the centre is (2400, 2368) with radii 294 and 262. Noise of 0.25
            // on the ellipse value wobbles its outline.
            for (const Rect& area : ruinAreas)
            {
                const float cx = (area.x + area.width * 0.5f) * kTile,
                            cy = (area.y + area.height * 0.5f) * kTile;
                const float rx = area.width * 0.5f * kTile + 70.f,
                            ry = area.height * 0.5f * kTile + 70.f;
                const float e = std::hypot((p.x - cx) / rx, (p.y - cy) / ry);
                earth = earth || e + 0.25f * fieldNoise(38, p.x, p.y, 150.f, 2) < 1.f;
            }
            // Sand wins over earth, but never on rock, so lanes end at the cliffs.
            d.ground[k] = sand && !rock ? kSand : (earth ? kEarth : kGrass);
            const float lushness = fieldNoise(34, p.x, p.y, 800.f, 3);
            // Lushness 2 above 0.16, 1 above −0.02, otherwise 0. Every ground kind other than
            // grass gets 0.
            d.lush[k] =
                d.ground[k] != kGrass ? 0 : (lushness > 0.16f ? 2 : (lushness > -0.02f ? 1 : 0));
        }

    // Rock rises with the distance from its rim: level 1 at the edge, up to 3 deep inside.
    {
        // Breadth-first search started from every open corner at once. depth becomes the step
        // count to the nearest open corner, with −1 meaning rock that has not been reached yet.
        std::vector<int> depth(d.rock.size(), 0);
        std::deque<int> open;
        for (int k = 0; k < kCorners * kCorners; ++k)
            if (!d.rock[static_cast<std::size_t>(k)])
                open.push_back(k);
            else
                depth[static_cast<std::size_t>(k)] = -1;
        while (!open.empty())
        {
            const int at = open.front();
            open.pop_front();
            const int i = at % kCorners, j = at / kCorners;
            const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
            for (const auto& q : next)
            {
                if (q[0] < 0 || q[1] < 0 || q[0] >= kCorners || q[1] >= kCorners)
                    continue;
                const std::size_t k = static_cast<std::size_t>(corner(q[0], q[1]));
                // Already reached or open. Because the queue is first-in first-out, the first
                // depth a corner gets is its shortest.
                if (depth[k] >= 0)
                    continue;
                depth[k] = depth[static_cast<std::size_t>(at)] + 1;
                open.push_back(static_cast<int>(k));
            }
        }
        // Depths 1 and 2 give level 1, depths 3 to 5 give level 2, and anything deeper gives level
        // 3. A corner 4 steps in becomes level 2. Rock never reached keeps −1 and gets level 1.
        for (std::size_t k = 0; k < d.rock.size(); ++k)
            if (d.rock[k])
                d.rock[k] = depth[k] <= 2 || depth[k] < 0 ? 1 : (depth[k] <= 5 ? 2 : 3);
    }

    // A cell is rocky if any of its four corners has rock; sandyCell is the same test for sand.
    auto rockyCell = [&](int c, int r)
    {
        return d.rock[static_cast<std::size_t>(corner(c, r))] ||
               d.rock[static_cast<std::size_t>(corner(c + 1, r))] ||
               d.rock[static_cast<std::size_t>(corner(c, r + 1))] ||
               d.rock[static_cast<std::size_t>(corner(c + 1, r + 1))];
    };
    auto sandyCell = [&](int c, int r)
    {
        return d.ground[static_cast<std::size_t>(corner(c, r))] == kSand ||
               d.ground[static_cast<std::size_t>(corner(c + 1, r))] == kSand ||
               d.ground[static_cast<std::size_t>(corner(c, r + 1))] == kSand ||
               d.ground[static_cast<std::size_t>(corner(c + 1, r + 1))] == kSand;
    };
    // Looks for a rocky cell in a square window of ±reach cells, clamped to the grid.
    auto nearRock = [&](int c, int r, int reach)
    {
        for (int y = std::max(0, r - reach); y <= std::min(kCells - 1, r + reach); ++y)
            for (int x = std::max(0, c - reach); x <= std::min(kCells - 1, c + reach); ++x)
                if (rockyCell(x, y))
                    return true;
        return false;
    };

    // Trees, mostly along the foot of the mountains, never over the lanes the enemies walk.
    Rng rng(2024);
    int trees = 0;
    // Tries random blocks until 40 trees are placed or 20000 tries are used up.
    for (int attempt = 0; attempt < 20000 && trees < 40; ++attempt)
    {
        // (c, r) is the top-left of the 3 by 4 tree block. (c + 1, r + 3) is its bottom middle
        // cell, where the trunk stands.
        const int c = 2 + rng.below(kCells - 6);
        const int r = 2 + rng.below(kCells - 7);
        const bool byRock = nearRock(c + 1, r + 3, 3);
        const bool byRuin = d.nearRuin[static_cast<std::size_t>(cell(c + 1, r + 3))] != 0;
        // A tree is accepted with odds of 0.9 within three cells of rock, 0.5 near a ruin, and
        // 0.05 elsewhere.
        const float chance = byRock ? 0.9f : (byRuin ? 0.5f : 0.05f);
        if (rng.unit() > chance)
            continue;
        bool fits = true;
        // The block plus a one-cell margin (5 by 6 cells) must be free of other trees and walls,
        // so trees never overlap or touch.
        for (int y = r - 1; y <= r + 4 && fits; ++y)
            for (int x = c - 1; x <= c + 3 && fits; ++x)
                if (d.treeBase[static_cast<std::size_t>(cell(x, y))] >= 0 ||
                    d.treeCrown[static_cast<std::size_t>(cell(x, y))] >= 0 ||
                    d.wall[static_cast<std::size_t>(cell(x, y))] != 0)
                    fits = false;
        // The bottom two rows, where the trunk stands, must be on neither rock nor sand, so trees
        // keep off the cliffs and the lanes.
        for (int y = r + 2; y <= r + 3 && fits; ++y)
            for (int x = c; x <= c + 2 && fits; ++x)
                if (rockyCell(x, y) || sandyCell(x, y))
                    fits = false;
        // The foot point is the block's horizontal middle, 50 px below its bottom edge. The
        // distances checked from it are wider than the rock clearing.
        const Vec foot{(c + 1.5f) * kTile, (r + 3) * static_cast<float>(kTile) + 50.f};
        if (distance(foot, kStart) < 520.f)
            fits = false;
        for (const Vec& s : kSpawns)
            if (distance(foot, s) < 460.f || distanceToSegment(foot, s, kStart) < 340.f)
                fits = false;
        if (!fits)
            continue;
        const int variant = rng.below(4);
        // Every tree cell gets the same id in base and crown. writeArena later cuts the base art
        // and the crown art apart for two different layers.
        for (int part = 0; part < 12; ++part)
        {
            const std::size_t k = static_cast<std::size_t>(cell(c + part % 3, r + part / 3));
            d.treeCrown[k] = variant * 12 + part;
            d.treeBase[k] = variant * 12 + part;
        }
        ++trees;
    }

    // Small things on the ground.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            const std::size_t k = static_cast<std::size_t>(cell(c, r));
            // Both draws happen before the skip test, so each cell uses up exactly two draws. The
            // props of one cell then don't shift when another cell becomes blocked.
            const float roll = rng.unit();
            const int variant = rng.below(6);
            if (rockyCell(c, r) || d.wall[k] != 0 || d.treeBase[k] >= 0)
                continue;
            // Counts the four corners' ground kinds, which serve as indexes. The main kind is the
            // most common one; on a tie, max_element keeps the lowest index.
            int counts[kGroundKinds] = {0, 0, 0};
            counts[d.ground[static_cast<std::size_t>(corner(c, r))]]++;
            counts[d.ground[static_cast<std::size_t>(corner(c + 1, r))]]++;
            counts[d.ground[static_cast<std::size_t>(corner(c, r + 1))]]++;
            counts[d.ground[static_cast<std::size_t>(corner(c + 1, r + 1))]]++;
            const int main =
                static_cast<int>(std::max_element(counts, counts + kGroundKinds) - counts);
            int kind = -1;
            // Near ruins, 30% of cells get rubble whatever the ground. On grass the odds are 5%
            // flowers, 5% tufts, 2.5% bushes, 1.5% stones and 1% mushrooms, 15% in all. On earth
            // they are 6% stones and 3% tufts. On sand they are 3% stones.
            if (d.nearRuin[k] && roll < 0.3f)
                kind = static_cast<int>(Prop::Rubble);
            else if (main == kGrass)
                kind = roll < 0.05f    ? static_cast<int>(Prop::Flowers)
                       : roll < 0.1f   ? static_cast<int>(Prop::Tuft)
                       : roll < 0.125f ? static_cast<int>(Prop::Bush)
                       : roll < 0.14f  ? static_cast<int>(Prop::Stones)
                       : roll < 0.15f  ? static_cast<int>(Prop::Mushrooms)
                                       : -1;
            else if (main == kEarth)
                kind = roll < 0.06f   ? static_cast<int>(Prop::Stones)
                       : roll < 0.09f ? static_cast<int>(Prop::Tuft)
                                      : -1;
            else if (roll < 0.03f)
                kind = static_cast<int>(Prop::Stones);
            // Encodes kind·6 + variant; writeArena splits it back with / 6 and % 6.
            if (kind >= 0)
                d.prop[k] = kind * 6 + variant;
        }
    return d;
}

// Ids of one tile layer, and the per-cell data the colliders need.
struct Layers
{
    // Each vector holds one gid per cell in cell() order, with 0 for an empty cell.
    std::vector<int> background, mountains, environment, buildings, occlusion;
};

// Returns the key's index, giving a new key the next index (the map's size). isNew tells the
// caller to paint and add one tile, which keeps the index equal to the tile's place in its
// tileset.
template <typename Key> int lookup(std::map<Key, int>& known, const Key& key, bool& isNew)
{
    const auto found = known.find(key);
    if (found != known.end())
    {
        isNew = false;
        return found->second;
    }
    const int index = static_cast<int>(known.size());
    known.emplace(key, index);
    isNew = true;
    return index;
}

// Pass 0 joins boxes that touch side by side with the same y and height; pass 1 joins boxes that
// touch one above the other with the same x and width. After every merge the scan restarts,
// because erase moves the later boxes. For example, boxes (0, 0, 64, 20) and (64, 0, 64, 20)
// become (0, 0, 128, 20).
void mergeInto(std::vector<Rect>& boxes)
{
    // Join neighbours of equal height side by side, then of equal width one above the other.
    for (int pass = 0; pass < 2; ++pass)
    {
        bool merged = true;
        while (merged)
        {
            merged = false;
            for (std::size_t a = 0; a < boxes.size() && !merged; ++a)
                for (std::size_t b = 0; b < boxes.size() && !merged; ++b)
                {
                    if (a == b)
                        continue;
                    Rect& A = boxes[a];
                    const Rect& B = boxes[b];
                    const bool sideways =
                        pass == 0 && A.y == B.y && A.height == B.height && A.x + A.width == B.x;
                    const bool downwards =
                        pass == 1 && A.x == B.x && A.width == B.width && A.y + A.height == B.y;
                    if (sideways)
                        A.width += B.width;
                    else if (downwards)
                        A.height += B.height;
                    else
                        continue;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
        }
    }
}

// The gap to the box on each axis, or zero when p is within its span on that axis, so the result
// is 0 inside the box.
float distanceToRect(Vec p, const Rect& r)
{
    const float dx =
        std::max({static_cast<float>(r.x) - p.x, 0.f, p.x - static_cast<float>(r.x + r.width)});
    const float dy =
        std::max({static_cast<float>(r.y) - p.y, 0.f, p.y - static_cast<float>(r.y + r.height)});
    return std::hypot(dx, dy);
}

// The start and every spawn point must be reachable from each other over open ground.
bool connected(const std::vector<Rect>& colliders)
{
    // Marks every 32 px cell that a collider touches as blocked, rounding the right and bottom
    // edges up. Then it floods four-way from the start's cell. For the start (3200, 2900) that
    // cell is x 100, y 90, index 90·200 + 100 = 18100.
    const int step = 32;
    const int n = kWorld / step;
    std::vector<std::uint8_t> blocked(static_cast<std::size_t>(n * n), 0);
    for (const Rect& r : colliders)
        for (int y = r.y / step; y < std::min(n, (r.y + r.height + step - 1) / step); ++y)
            for (int x = r.x / step; x < std::min(n, (r.x + r.width + step - 1) / step); ++x)
                blocked[static_cast<std::size_t>(y * n + x)] = 1;
    std::vector<std::uint8_t> seen(blocked.size(), 0);
    std::deque<int> open;
    const int start = static_cast<int>(kStart.y) / step * n + static_cast<int>(kStart.x) / step;
    open.push_back(start);
    seen[static_cast<std::size_t>(start)] = 1;
    while (!open.empty())
    {
        const int at = open.front();
        open.pop_front();
        const int x = at % n, y = at / n;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& q : next)
        {
            if (q[0] < 0 || q[1] < 0 || q[0] >= n || q[1] >= n)
                continue;
            const std::size_t k = static_cast<std::size_t>(q[1] * n + q[0]);
            if (seen[k] || blocked[k])
                continue;
            seen[k] = 1;
            open.push_back(q[1] * n + q[0]);
        }
    }
    // Fails if any spawn point's cell was not reached by the flood.
    for (const Vec& s : kSpawns)
        if (!seen[static_cast<std::size_t>(static_cast<int>(s.y) / step * n +
                                           static_cast<int>(s.x) / step)])
            return false;
    return true;
}

// Writes the layer as CSV, one row of cells per line. A comma follows every id except the very
// last of the grid, so a line break also ends each row but the last.
void writeLayer(std::ostream& out, int id, const char* name, const std::vector<int>& ids)
{
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kCells
        << "\" height=\"" << kCells << "\">\n  <data encoding=\"csv\">\n";
    for (int r = 0; r < kCells; ++r)
    {
        for (int c = 0; c < kCells; ++c)
        {
            out << ids[static_cast<std::size_t>(cell(c, r))];
            if (c + 1 < kCells || r + 1 < kCells)
                out << ',';
        }
        out << '\n';
    }
    out << "</data>\n </layer>\n";
}

// The image size comes from Tileset::kColumns tiles across and the set's picture height. firstGid
// must match the gid range the layers use for this set.
void writeTileset(std::ostream& out, int firstGid, const Tileset& set)
{
    out << " <tileset firstgid=\"" << firstGid << "\" name=\"" << set.name() << "\" tilewidth=\""
        << kTile << "\" tileheight=\"" << kTile << "\" tilecount=\"" << set.count()
        << "\" columns=\"" << Tileset::kColumns << "\">\n  <image source=\"" << set.file()
        << "\" width=\"" << Tileset::kColumns * kTile << "\" height=\"" << set.pictureHeight()
        << "\"/>\n </tileset>\n";
}

// Their order (ground, rock, props) fixes the gid ranges used by drawCell, writeArena and the TMX
// file.
struct Tilesets
{
    Tileset ground{"ground", "tiles_ground.png"};
    Tileset rock{"rock", "tiles_rock.png"};
    Tileset props{"props", "tiles_props.png"};
};

// Draws one cell of the arena, every layer in the game's order, onto a canvas.
void drawCell(Canvas& target, int x, int y, const Tilesets& sets, const Layers& layers, int c,
              int r)
{
    // Gid ranges: ground from 1, rock from firstRock, props from firstProps. With 50 ground and 30
    // rock tiles, firstRock is 51 and firstProps is 81, so gid 85 draws props tile 4. Gid 0 draws
    // nothing.
    const int firstRock = 1 + sets.ground.count();
    const int firstProps = firstRock + sets.rock.count();
    const std::vector<int>* order[5] = {&layers.background, &layers.mountains, &layers.environment,
                                        &layers.buildings, &layers.occlusion};
    for (const auto* layer : order)
    {
        const int gid = (*layer)[static_cast<std::size_t>(cell(c, r))];
        if (gid == 0)
            continue;
        if (gid >= firstProps)
            target.draw(sets.props.tile(gid - firstProps), x, y);
        else if (gid >= firstRock)
            target.draw(sets.rock.tile(gid - firstRock), x, y);
        else
            target.draw(sets.ground.tile(gid - 1), x, y);
    }
}

void writePreviews(const std::string& path, const Tilesets& sets, const Layers& layers,
                   const std::vector<Rect>& colliders)
{
    // The whole arena at one eighth.
    const int scale = 8;
    // An 800 by 800 map at 1/8 scale. Each cell is drawn onto an opaque black 64 by 64 canvas, and
    // each 8 by 8 block of it is averaged into one map pixel.
    Canvas map(kWorld / scale, kWorld / scale);
    Canvas cellArt(kTile, kTile);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            cellArt.clear(Rgba{0.f, 0.f, 0.f, 1.f});
            drawCell(cellArt, 0, 0, sets, layers, c, r);
            for (int by = 0; by < kTile / scale; ++by)
                for (int bx = 0; bx < kTile / scale; ++bx)
                {
                    Rgba sum{0.f, 0.f, 0.f, 1.f};
                    for (int y = 0; y < scale; ++y)
                        for (int x = 0; x < scale; ++x)
                        {
                            const Rgba p = cellArt.get(bx * scale + x, by * scale + y);
                            sum.r += p.r;
                            sum.g += p.g;
                            sum.b += p.b;
                        }
                    const float n = 1.f / (scale * scale);
                    map.set(c * kTile / scale + bx, r * kTile / scale + by,
                            Rgba{sum.r * n, sum.g * n, sum.b * n, 1.f});
                }
        }
    // A copy of the map with every collider outlined. The shape passed to fill is the absolute box
    // distance minus 0.5, a thin band along the box edge instead of the filled box.
    Canvas outlines = map;
    for (const Rect& box : colliders)
    {
        const float l = box.x / static_cast<float>(scale), t = box.y / static_cast<float>(scale);
        const float rr = (box.x + box.width) / static_cast<float>(scale),
                    b = (box.y + box.height) / static_cast<float>(scale);
        outlines.fill(
            l - 1, t - 1, rr + 1, b + 1,
            [=](float x, float y) { return std::fabs(sdBox(x, y, l, t, rr, b)) - 0.5f; },
            rgb(255, 40, 200, 0.9f));
    }
    auto marker = [&](Canvas& canvas, Vec p, const Rgba& colour)
    {
        const float x = p.x / scale, y = p.y / scale;
        canvas.fill(
            x - 6, y - 6, x + 6, y + 6,
            [=](float px, float py) { return sdCircle(px, py, x, y, 4.f); }, colour);
    };
    // The start and spawn markers go on both pictures, after the outlines so they are drawn on
    // top.
    marker(map, kStart, rgb(80, 160, 255));
    marker(outlines, kStart, rgb(80, 160, 255));
    for (const Vec& s : kSpawns)
    {
        marker(map, s, rgb(255, 60, 60));
        marker(outlines, s, rgb(255, 60, 60));
    }
    // Strips the last four characters, meant as the extension, and names the other previews from
    // the stem.
    const std::string stem = path.size() > 4 ? path.substr(0, path.size() - 4) : path;
    map.save(path);
    outlines.save(stem + "-colliders.png");

    // Screen-sized views at full size around the start and the northern spawn point, with
    // characters standing there, as the game would show them.
    const Canvas archer = makeArcher(), necromancer = makeNecromancer(), shadow = makeShadow();
    // Views centred on the start, the north spawn point, and a point by the north-west ruin.
    const Vec views[3] = {kStart, kSpawns[0], Vec{2380.f, 2300.f}};
    const char* names[3] = {"-start.png", "-north.png", "-ruin.png"};
    for (int v = 0; v < 3; ++v)
    {
        const int left = static_cast<int>(views[v].x) - 960,
                  top = static_cast<int>(views[v].y) - 540;
        Canvas screen(1920, 1080);
        // Covers the cells under a 1920 by 1080 window. Division truncates towards zero at
        // negative offsets, so the r >= 0 and c >= 0 test drops cells off the map.
        for (int r = top / kTile; r <= (top + 1080) / kTile && r < kCells; ++r)
            for (int c = left / kTile; c <= (left + 1920) / kTile && c < kCells; ++c)
                if (r >= 0 && c >= 0)
                    drawCell(screen, c * kTile - left, r * kTile - top, sets, layers, c, r);
        // Puts the feet at the given point: the shadow is drawn first, then the 100 px art on top,
        // lifted by its height.
        auto stand = [&](const Canvas& art, Vec feet)
        {
            const int x = static_cast<int>(feet.x) - left, y = static_cast<int>(feet.y) - top;
            screen.draw(shadow, x - 32, y - 38);
            screen.draw(art, x - 50, y - 100);
        };
        // The archer stands at the view's centre and two necromancers at fixed offsets from it.
        stand(archer, Vec{views[v].x, views[v].y});
        stand(necromancer, Vec{views[v].x + 300.f, views[v].y + 120.f});
        stand(necromancer, Vec{views[v].x - 420.f, views[v].y - 200.f});
        screen.save(stem + names[v]);
    }
}

} // namespace

bool writeArena(const std::string& folder, const std::string& previewPath)
{
    // Returns false if a rule check or a file write fails. All files are still written, so the
    // output can be inspected.
    const Design design = designArena();
    Tilesets sets;
    Layers layers;
    layers.background.assign(kCells * kCells, 0);
    layers.mountains.assign(kCells * kCells, 0);
    layers.environment.assign(kCells * kCells, 0);
    layers.buildings.assign(kCells * kCells, 0);
    layers.occlusion.assign(kCells * kCells, 0);

    // Seam ids per edge of the grid: horizontal edges (above cell rows) and vertical ones.
    Rng seamRng(99);
    std::vector<std::uint8_t> groundH(static_cast<std::size_t>(kCorners * kCells)),
        groundV(static_cast<std::size_t>(kCells * kCorners));
    std::vector<std::uint8_t> rockH(groundH.size()), rockV(groundV.size());
    for (auto* seams : {&groundH, &groundV, &rockH, &rockV})
        for (auto& s : *seams)
            s = static_cast<std::uint8_t>(seamRng.below(2));
    auto hEdge = [](int c, int r) { return static_cast<std::size_t>(r * kCells + c); };
    auto vEdge = [](int c, int r) { return static_cast<std::size_t>(r * kCorners + c); };
    auto cornersOf = [&](const std::vector<std::uint8_t>& values, int c, int r)
    {
        return Corners{values[static_cast<std::size_t>(corner(c, r))],
                       values[static_cast<std::size_t>(corner(c + 1, r))],
                       values[static_cast<std::size_t>(corner(c, r + 1))],
                       values[static_cast<std::size_t>(corner(c + 1, r + 1))]};
    };
    auto uniform = [](const Corners& k) { return k[0] == k[1] && k[1] == k[2] && k[2] == k[3]; };
    auto rockEverywhere = [](const Corners& k) { return k[0] && k[1] && k[2] && k[3]; };
    // Where only the lushness or the height of the rock changes, nothing shows the seams, so
    // those tiles exist in one form only; where grass meets earth or rock meets the floor the
    // seams stay free, so borders wander instead of repeating from tile to tile.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            // Zeroing a cell's edges also changes the seams its neighbours see on those borders.
            // That is what keeps shared borders matching.
            if (uniform(cornersOf(design.ground, c, r)) && !uniform(cornersOf(design.lush, c, r)))
                groundH[hEdge(c, r)] = groundH[hEdge(c, r + 1)] = groundV[vEdge(c, r)] =
                    groundV[vEdge(c + 1, r)] = 0;
            if (!uniform(cornersOf(design.rock, c, r)) &&
                rockEverywhere(cornersOf(design.rock, c, r)))
                rockH[hEdge(c, r)] = rockH[hEdge(c, r + 1)] = rockV[vEdge(c, r)] =
                    rockV[vEdge(c + 1, r)] = 0;
        }

    // Background and Mountains: one tile per distinct corner set and seam set.
    std::map<std::array<std::uint8_t, 13>, int> groundKeys;
    std::map<std::array<std::uint8_t, 9>, int> rockKeys;
    // The solid mask of each rock tile, by rock tile index. It is read as y·64 + x when the
    // colliders are built.
    std::vector<std::vector<std::uint8_t>> rockSolid;
    Rng variantRng(7);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            const Corners g = cornersOf(design.ground, c, r), l = cornersOf(design.lush, c, r);
            // Drawn for every cell, used or not, so the variant sequence doesn't depend on which
            // cells are plain.
            const std::uint8_t variant = static_cast<std::uint8_t>(variantRng.below(2));
            const std::array<std::uint8_t, 4> gEdges = {
                groundH[hEdge(c, r)], groundV[vEdge(c + 1, r)], groundH[hEdge(c, r + 1)],
                groundV[vEdge(c, r)]};
            const bool plain = uniform(g) && uniform(l);
            const std::array<std::uint8_t, 13> gKey = {
                g[0],
                g[1],
                g[2],
                g[3],
                l[0],
                l[1],
                l[2],
                l[3],
                gEdges[0],
                gEdges[1],
                gEdges[2],
                gEdges[3],
                static_cast<std::uint8_t>(plain ? variant : 0)};
            bool isNew = false;
            const int gIndex = lookup(groundKeys, gKey, isNew);
            if (isNew)
            {
                // A hash of the whole key, from a fixed start, seeds the tile's inner detail. The
                // same key always paints the same way, and different keys differ.
                std::uint32_t inside = 17;
                for (std::uint8_t v : gKey)
                    inside = hashCombine(inside, v);
                const TileSeams seams{gEdges[0], gEdges[1], gEdges[2], gEdges[3], inside};
                sets.ground.add(paintGroundTile(g, l, seams));
            }
            // Ground gids start at 1.
            layers.background[static_cast<std::size_t>(cell(c, r))] = gIndex + 1;

            const Corners k = cornersOf(design.rock, c, r);
            // Cells with no rock corner keep gid 0 on the mountains layer.
            if (k[0] + k[1] + k[2] + k[3] == 0)
                continue;
            const std::array<std::uint8_t, 4> rEdges = {rockH[hEdge(c, r)], rockV[vEdge(c + 1, r)],
                                                        rockH[hEdge(c, r + 1)], rockV[vEdge(c, r)]};
            const std::array<std::uint8_t, 9> rKey = {
                k[0],      k[1],      k[2],
                k[3],      rEdges[0], rEdges[1],
                rEdges[2], rEdges[3], static_cast<std::uint8_t>(uniform(k) ? variant : 0)};
            const int rIndex = lookup(rockKeys, rKey, isNew);
            if (isNew)
            {
                std::uint32_t inside = 23;
                for (std::uint8_t v : rKey)
                    inside = hashCombine(inside, v);
                const TileSeams seams{rEdges[0], rEdges[1], rEdges[2], rEdges[3], inside};
                std::vector<std::uint8_t> solid;
                sets.rock.add(paintRockTile(k, seams, solid));
                rockSolid.push_back(solid);
            }
            // Rock gids start after the ground tiles, whose count is only final after this loop.
            // So the index is stored negated: rock tile 0 is stored as −1 and becomes firstRock in
            // the next loop.
            layers.mountains[static_cast<std::size_t>(cell(c, r))] =
                -(rIndex + 1); // resolved below
        }

    // Props: walls, pillars, small things and trees share one tileset.
    std::map<int, int> wallTiles, propTiles, baseTiles, crownTiles;
    // Indexed by props tile index and resized after each props add, so indexes stay in line; only
    // wall and pillar entries hold real footprints.
    std::vector<Box> wallFootprints;
    const int firstRock = 1 + sets.ground.count();
    // Props gids follow the rock range. No rock tiles are added from here on, so the offset is
    // fixed.
    auto propsGid = [&](int index) { return firstRock + sets.rock.count() + index; };
    std::vector<TreeArt> treeArt;
    for (int v = 0; v < 4; ++v)
        treeArt.push_back(paintTree(v));
    // Shifts the whole tree picture so that this part's 64 by 64 square lands on the tile.
    auto cut = [](const Canvas& art, int part)
    {
        Canvas tile(kTile, kTile);
        tile.paste(art, -(part % 3) * kTile, -(part / 3) * kTile);
        return tile;
    };
    // Treats a tile whose alpha never exceeds 0.002 as empty, so no tile is made for it.
    auto blank = [](const Canvas& tile)
    {
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if (tile.get(x, y).a > 0.002f)
                    return false;
        return true;
    };
    std::vector<Rect> colliders;
    std::vector<std::string> colliderNames;
    std::vector<Rect> ruinBoxes;
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            const std::size_t k = static_cast<std::size_t>(cell(c, r));
            if (layers.mountains[k] < 0)
                layers.mountains[k] = firstRock + (-layers.mountains[k] - 1);
            if (design.wall[k] != 0)
            {
                auto isWall = [&](int x, int y)
                {
                    return x >= 0 && y >= 0 && x < kCells && y < kCells &&
                           design.wall[static_cast<std::size_t>(cell(x, y))] == 1;
                };
                const bool pillar = design.wall[k] == 2;
                // Bits for wall neighbours: 1 above, 2 right, 4 below, 8 left. Only walls (value
                // 1) join; pillars don't. A wall with walls above and to its left gets 9.
                const int joins = pillar
                                      ? 0
                                      : (isWall(c, r - 1) ? 1 : 0) | (isWall(c + 1, r) ? 2 : 0) |
                                            (isWall(c, r + 1) ? 4 : 0) | (isWall(c - 1, r) ? 8 : 0);
                // Hashing the cell index keeps each wall's look the same from run to run without
                // drawing from a generator.
                const int variant = static_cast<int>(hashOf(61, static_cast<std::uint32_t>(k)) % 3);
                // Wall keys run from 0 to 63. A pillar uses 100, giving keys 400 to 402, so it
                // never matches a wall key.
                const int key = (pillar ? 100 : joins) * 4 + variant;
                auto found = wallTiles.find(key);
                if (found == wallTiles.end())
                {
                    Box footprint;
                    const Canvas art = pillar ? paintPillarTile(variant, footprint)
                                              : paintWallTile(joins, variant, footprint);
                    found = wallTiles.emplace(key, sets.props.add(art)).first;
                    wallFootprints.resize(static_cast<std::size_t>(sets.props.count()));
                    wallFootprints.back() = footprint;
                }
                layers.buildings[k] = propsGid(found->second);
                const Box& f = wallFootprints[static_cast<std::size_t>(found->second)];
                // The footprint is offset within its tile, giving a pixel box for this cell. The
                // boxes are merged after this loop.
                ruinBoxes.push_back(Rect{c * kTile + f.left, r * kTile + f.top, f.right - f.left,
                                         f.bottom - f.top});
            }
            if (design.prop[k] >= 0)
            {
                auto found = propTiles.find(design.prop[k]);
                if (found == propTiles.end())
                    found =
                        propTiles
                            .emplace(design.prop[k],
                                     sets.props.add(paintProp(static_cast<Prop>(design.prop[k] / 6),
                                                              design.prop[k] % 6)))
                            .first;
                layers.environment[k] = propsGid(found->second);
            }
            // The tree base goes on the environment layer and the crown on the occlusion layer,
            // which is drawn over characters. designArena never puts a prop on a tree base cell,
            // so the two never compete for the environment layer.
            for (int layer = 0; layer < 2; ++layer)
            {
                const int part = layer == 0 ? design.treeBase[k] : design.treeCrown[k];
                if (part < 0)
                    continue;
                auto& known = layer == 0 ? baseTiles : crownTiles;
                auto found = known.find(part);
                if (found == known.end())
                {
                    const TreeArt& art = treeArt[static_cast<std::size_t>(part / 12)];
                    const Canvas tile = cut(layer == 0 ? art.base : art.crown, part % 12);
                    // −1 records a blank part, so it is checked only once and never placed.
                    found = known.emplace(part, blank(tile) ? -1 : sets.props.add(tile)).first;
                    wallFootprints.resize(static_cast<std::size_t>(sets.props.count()));
                }
                if (found->second >= 0)
                    (layer == 0 ? layers.environment : layers.occlusion)[k] =
                        propsGid(found->second);
            }
        }

    // Colliders: the rock on a half-tile grid, merged into large boxes, then the ruins.
    const int half = kTile / 2;
    // Cliffs are built on a 32 px grid of 200 by 200, each cell split into four quarters.
    const int n = kWorld / half;
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(n * n), 0);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            const int gid = layers.mountains[static_cast<std::size_t>(cell(c, r))];
            if (gid == 0)
                continue;
            const auto& mask = rockSolid[static_cast<std::size_t>(gid - firstRock)];
            // q picks the quarter: q % 2 gives the column and q / 2 the row within the tile.
            for (int q = 0; q < 4; ++q)
            {
                int count = 0;
                for (int y = 0; y < half; ++y)
                    for (int x = 0; x < half; ++x)
                        count += mask[static_cast<std::size_t>((y + (q / 2) * half) * kTile + x +
                                                               (q % 2) * half)];
                // A quarter counts as solid when at least 45% of its 1024 mask pixels are set,
                // that is 460 or more in integer arithmetic.
                if (count >= half * half * 45 / 100)
                    solid[static_cast<std::size_t>((r * 2 + q / 2) * n + c * 2 + q % 2)] = 1;
            }
        }
    std::vector<std::uint8_t> taken(solid.size(), 0);
    // Greedy rectangle cover. From the first free solid cell, a run is widened along the row. It
    // is then grown down while the whole next row of that width is solid and free. The covered
    // cells are marked taken. Three solid cells in each of two rows become one 96 by 64 px box.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const std::size_t k = static_cast<std::size_t>(y * n + x);
            if (!solid[k] || taken[k])
                continue;
            int w = 1;
            while (x + w < n && solid[static_cast<std::size_t>(y * n + x + w)] &&
                   !taken[static_cast<std::size_t>(y * n + x + w)])
                ++w;
            int h = 1;
            for (bool grow = true; grow && y + h < n;)
            {
                for (int i = 0; i < w; ++i)
                {
                    const std::size_t q = static_cast<std::size_t>((y + h) * n + x + i);
                    if (!solid[q] || taken[q])
                        grow = false;
                }
                if (grow)
                    ++h;
            }
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    taken[static_cast<std::size_t>((y + j) * n + x + i)] = 1;
            colliders.push_back(Rect{x * half, y * half, w * half, h * half});
            // Names are numbered by their place in the list, giving Cliff0, Cliff1 and so on;
            // ruins get their own count after them.
            colliderNames.push_back("Cliff" + std::to_string(colliderNames.size()));
        }
    // Ruin boxes are merged so that runs of wall become a few long boxes instead of one per cell.
    mergeInto(ruinBoxes);
    for (std::size_t i = 0; i < ruinBoxes.size(); ++i)
    {
        colliders.push_back(ruinBoxes[i]);
        colliderNames.push_back("Ruin" + std::to_string(i));
    }

    // The rules the game relies on.
    bool ok = true;
    // Every collider must stay at least 120 px from the start and from each spawn point.
    const float margin = 120.f;
    std::vector<Vec> points(kSpawns, kSpawns + 4);
    points.push_back(kStart);
    for (const Vec& p : points)
        for (const Rect& box : colliders)
            if (distanceToRect(p, box) < margin)
            {
                std::cerr << "assetgen: a collider lies within " << margin << " px of (" << p.x
                          << ", " << p.y << ")\n";
                ok = false;
            }
    if (!connected(colliders))
    {
        std::cerr << "assetgen: a spawn point is cut off from the start\n";
        ok = false;
    }

    // The map.
    std::ostringstream tmx;
    // Layers take ids 1 to 5 and the object group 6, so the next free layer id is 7. Objects are
    // numbered from 1, so the next free object id is count + 1.
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\""
        << kCells << "\" height=\"" << kCells << "\" tilewidth=\"" << kTile << "\" tileheight=\""
        << kTile << "\" infinite=\"0\" nextlayerid=\"7\" nextobjectid=\"" << colliders.size() + 1
        << "\">\n";
    tmx << " <properties>\n  <property name=\"generator\" value=\"tools/assetgen\"/>\n "
           "</properties>\n";
    // Ground starts at gid 1 and each later set starts right after the previous one, the same
    // ranges drawCell assumes.
    writeTileset(tmx, 1, sets.ground);
    writeTileset(tmx, firstRock, sets.rock);
    writeTileset(tmx, firstRock + sets.rock.count(), sets.props);
    writeLayer(tmx, 1, "Background", layers.background);
    writeLayer(tmx, 2, "Mountains", layers.mountains);
    writeLayer(tmx, 3, "Environment", layers.environment);
    writeLayer(tmx, 4, "Buildings_Actors", layers.buildings);
    writeLayer(tmx, 5, "Occlusion_top", layers.occlusion);
    tmx << " <objectgroup id=\"6\" name=\"Colliders\">\n";
    for (std::size_t i = 0; i < colliders.size(); ++i)
        tmx << "  <object id=\"" << i + 1 << "\" name=\"" << colliderNames[i]
            << "\" type=\"Collider\" x=\"" << colliders[i].x << "\" y=\"" << colliders[i].y
            << "\" width=\"" << colliders[i].width << "\" height=\"" << colliders[i].height
            << "\"/>\n";
    tmx << " </objectgroup>\n</map>\n";

    // Saves each tileset picture under the file name its TMX entry points to.
    for (const Tileset* set : {&sets.ground, &sets.rock, &sets.props})
        if (!set->picture().save(folder + "/" + set->file()))
        {
            std::cerr << "assetgen: could not write " << set->file() << "\n";
            ok = false;
        }
    const std::string mapPath = folder + "/arena.tmx";
    {
        // The map is written to a .part file first and then renamed over arena.tmx, so a
        // half-written map never takes that name. The inner scope closes the file before the
        // rename.
        std::ofstream file(mapPath + ".part", std::ios::binary);
        file << tmx.str();
        if (!file)
            ok = false;
    }
    if (std::rename((mapPath + ".part").c_str(), mapPath.c_str()) != 0)
        ok = false;
    std::cout << "assetgen: arena with " << sets.ground.count() << " ground, " << sets.rock.count()
              << " rock and " << sets.props.count() << " prop tiles, " << colliders.size()
              << " colliders\n";

    // Previews are made only when a path is given, and they don't affect the returned result.
    if (!previewPath.empty())
        writePreviews(previewPath, sets, layers, colliders);
    return ok;
}

} // namespace assetgen
