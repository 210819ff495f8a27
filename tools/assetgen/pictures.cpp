/*
 * Paints the game's pictures in code: two characters, a shadow, a direction arrow, a projectile, a
 * pickup, a solid pixel and three 1920 x 1080 screens. Every shape is a Canvas::fill call given a
 * bounding box, a distance function that is negative inside the shape, and a colour or colour
 * function. Later fills paint over earlier ones, so each picture is built back to front. Shapes
 * combine with std::min for union and intersect for overlap, and fabs of a distance minus a half
 * width gives a ring. Characters end with outlined, which lays a dark rim under the art, and the
 * title and controls screens end with cutTextWindow.
 */
#include "pictures.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen
{
namespace
{

const float kPi = 3.14159265f;

// Distance to an arc of a circle (centre, radius) between two angles in radians.
float sdArc(float x, float y, float cx, float cy, float radius, float from, float to,
            float halfWidth)
{
    // atan2 returns angles in -π..π, and because y points down, positive angles lie below the
    // centre; from and to are compared against that range directly, with from taken as the
    // smaller.
    float angle = std::atan2(y - cy, x - cx);
    // Inside the angular span the distance is measured to the circle itself, thickened by
    // halfWidth.
    if (angle >= from && angle <= to)
        return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
    // Outside the span the nearer end point is used, which gives the arc round caps.
    const float ax = cx + radius * std::cos(from), ay = cy + radius * std::sin(from);
    const float bx = cx + radius * std::cos(to), by = cy + radius * std::sin(to);
    return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by)) - halfWidth;
}

float intersect(float a, float b)
{
    // A point lies inside the overlap only when both distances are negative, which is exactly when
    // their maximum is negative.
    return std::max(a, b);
}

// A soft radial glow: full strength at the centre, gone at the radius.
void glow(Canvas& canvas, float cx, float cy, float rx, float ry, const Rgba& colour,
          float strength)
{
    canvas.fill(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); },
        [=](float x, float y)
        {
            // Normalised elliptic radius: 0 at the centre and 1 on the ellipse. Alpha falls with
            // the square of (1 - r), so halfway out the glow keeps a quarter of its strength.
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            const float d = clamp01(1.f - std::sqrt(dx * dx + dy * dy));
            Rgba c = colour;
            c.a = strength * d * d;
            return c;
        });
}

// Draws the art with a dark rim around its silhouette, so characters read on any ground.
Canvas outlined(const Canvas& art, const Rgba& rim, int radius)
{
    // Alpha of 0.35 or more counts as solid, and fainter edge pixels are scaled up (0.175 becomes
    // 0.5), so the antialiased fringe still earns a rim before dilation.
    Mask mask = art.alphaMask();
    for (float& v : mask.values)
        v = v > 0.35f ? 1.f : v / 0.35f;
    mask.dilate(radius);
    // The rim goes onto a fresh canvas first and the art on top of it, so rim colour shows only in
    // the dilated band outside the silhouette.
    Canvas out(art.width(), art.height());
    out.drawMask(mask, 0, 0, [rim](float, float) { return rim; });
    out.draw(art, 0, 0);
    return out;
}

Rgba verticalGradient(const Rgba& top, const Rgba& bottom, float y, float y0, float y1)
{
    // Clamped fraction of the way from y0 to y1, so points above y0 get top and points below y1
    // get bottom.
    return mix(top, bottom, clamp01((y - y0) / (y1 - y0)));
}

// Large lettering: a blurred shadow, a dark rim, then the letters in a vertical gradient.
void drawHeading(Canvas& canvas, const Font& font, const std::string& text, int size, float cx,
                 float cy, const Rgba& top, const Rgba& bottom, const Rgba& rim, int rimWidth,
                 const Rgba& haze, int hazeRadius)
{
    // Padding leaves room inside the mask for the dilated rim and the blurred haze; the title uses
    // 5 + 2 * 8 + 4 = 25 pixels.
    const int padding = rimWidth + hazeRadius * 2 + 4;
    const Mask letters = font.render(text, size, padding);
    // Centres the padded mask on (cx, cy), rounded so that shadow, rim and letters all share one
    // whole-pixel origin.
    const float x0 = std::round(cx - letters.width * 0.5f);
    const float y0 = std::round(cy - letters.height * 0.5f);
    if (hazeRadius > 0)
    {
        // The shadow is the dilated letters blurred and shifted 3 pixels right and 6 down; it is
        // drawn first so the rim and letters cover it.
        Mask shadow = letters;
        shadow.dilate(rimWidth);
        shadow.boxBlur(hazeRadius);
        canvas.drawMask(shadow, static_cast<int>(x0) + 3, static_cast<int>(y0) + 6,
                        [haze](float, float) { return haze; });
    }
    Mask edge = letters;
    edge.dilate(rimWidth);
    canvas.drawMask(edge, static_cast<int>(x0), static_cast<int>(y0),
                    [rim](float, float) { return rim; });
    // The gradient runs from a tenth of the size to one full size below the padded top of the
    // mask; for the title at size 200 that is from y0 + 45 to y0 + 225.
    const float top_y = y0 + padding + size * 0.1f;
    const float bottom_y = y0 + padding + size * 1.0f;
    canvas.drawMask(letters, static_cast<int>(x0), static_cast<int>(y0),
                    [=](float, float y)
                    { return verticalGradient(top, bottom, y, top_y, bottom_y); });
}

void drawText(Canvas& canvas, const Font& font, const std::string& text, int size, float x,
              float cy, const Rgba& colour, bool centred = false)
{
    // Two pixels of padding are used. The text is drawn twice: first a 60% black copy two pixels
    // right and down as a drop shadow, then in colour.
    const Mask letters = font.render(text, size, 2);
    // When centred is set, the text is centred on x; otherwise x is its left edge. Vertically it
    // is always centred on cy.
    const float left = centred ? x - letters.width * 0.5f : x;
    canvas.drawMask(letters, static_cast<int>(std::lround(left)) + 2,
                    static_cast<int>(std::lround(cy - letters.height * 0.5f)) + 2,
                    [](float, float) {
                        return Rgba{0.f, 0.f, 0.f, 0.6f};
                    });
    canvas.drawMask(letters, static_cast<int>(std::lround(left)),
                    static_cast<int>(std::lround(cy - letters.height * 0.5f)),
                    [colour](float, float) { return colour; });
}

// Cuts a fully transparent window with a dark, gold-edged frame, through which the
// screen's own line of text shows.
void cutTextWindow(Canvas& canvas, float cx, float cy, float halfWidth, float halfHeight)
{
    // Three passes in this order: a dark backdrop, a gold frame, then the window itself. The
    // window comes last so that its clearing also removes what the backdrop laid inside it.
    const float l = cx - halfWidth, r = cx + halfWidth, t = cy - halfHeight, b = cy + halfHeight;
    canvas.fill(
        l - 40, t - 40, r + 40, b + 40,
        [=](float x, float y) { return sdBox(x, y, l - 24, t - 24, r + 24, b + 24, 30.f); },
        [=](float x, float y)
        {
            // Depth inside a box 24 pixels larger than the window; alpha rises from 0.35 at its
            // edge to 0.85 at 24 pixels in.
            const float d = -sdBox(x, y, l - 24, t - 24, r + 24, b + 24, 30.f);
            return Rgba{0.02f, 0.02f, 0.04f, 0.35f + 0.5f * smoothstep(0.f, 24.f, d)};
        });
    const Rgba gold = rgb(200, 160, 80, 0.9f);
    // fabs of the distance minus 1.2 draws a ring 2.4 pixels wide around a box 6 pixels outside
    // the window.
    canvas.fill(
        l - 12, t - 12, r + 12, b + 12,
        [=](float x, float y)
        { return std::fabs(sdBox(x, y, l - 6, t - 6, r + 6, b + 6, 20.f)) - 1.2f; },
        gold);
    // Pixels are set rather than blended, because blending cannot take opacity away; each pixel is
    // judged at its centre.
    for (int y = static_cast<int>(t); y < static_cast<int>(b); ++y)
        for (int x = static_cast<int>(l); x < static_cast<int>(r); ++x)
        {
            const float d = sdBox(x + 0.5f, y + 0.5f, l, t, r, b, 16.f);
            // Pixels at least half a pixel inside the window become fully transparent.
            if (d <= -0.5f)
                canvas.set(x, y, Rgba{0.f, 0.f, 0.f, 0.f});
            else if (d < 0.5f)
            {
                // Pixels within half a pixel of the edge keep a share of their alpha (d = 0 halves
                // it), which antialiases the window's border.
                Rgba c = canvas.get(x, y);
                c.a *= clamp01(d + 0.5f);
                canvas.set(x, y, c);
            }
        }
}

} // namespace

Canvas makeArcher()
{
    // Painted back to front: quiver and arrows behind, then boots, cloak, bow, arms, hood and
    // face, then a one-pixel rim over the whole figure.
    Canvas art(100, 100);
    const Rgba leather = rgb(112, 70, 36);
    const Rgba cloakTop = rgb(62, 118, 222);
    const Rgba cloakBottom = rgb(32, 62, 156);
    const Rgba hood = rgb(44, 88, 188);
    const Rgba skin = rgb(236, 194, 152);
    const Rgba gold = rgb(236, 196, 86);

    // Quiver on the back, showing over the left shoulder.
    art.fill(
        20, 20, 44, 70, [](float x, float y) { return sdCapsule(x, y, 31, 36, 37, 64, 5.f); },
        [&](float x, float)
        { return mix(scaled(leather, 1.2f), leather, clamp01((x - 26) / 12)); });
    // Arrow shafts out of the quiver, each with red and white fletching.
    const Rgba feather = rgb(214, 64, 52);
    for (int i = 0; i < 3; ++i)
    {
        // Tips sit at x = 25.5, 29.1 and 32.7, with the middle one 2 pixels lower, and fan out
        // from bases packed closer together at y = 38.
        const float tipX = 25.5f + i * 3.6f, tipY = 24.f + (i % 2) * 2.f;
        const float baseX = 30.5f + i * 1.8f, baseY = 38.f;
        art.fill(
            tipX - 4, tipY - 4, baseX + 4, baseY + 2,
            [=](float x, float y) { return sdCapsule(x, y, baseX, baseY, tipX, tipY, 0.7f); },
            rgb(214, 186, 132));
        // The fletching is a trapezoid from 0.5 to 6 pixels below the tip, white above y = tipY +
        // 3 and red below it.
        art.fill(
            tipX - 4, tipY - 4, tipX + 4, tipY + 8,
            [=](float x, float y)
            {
                return sdPolygon(x, y,
                                 {tipX - 2.2f, tipY + 0.5f, tipX + 2.2f, tipY + 0.5f, tipX + 1.6f,
                                  tipY + 6.f, tipX - 1.6f, tipY + 6.f});
            },
            [=](float, float y) { return y < tipY + 3.f ? rgb(245, 240, 225) : feather; });
    }

    // Boots under the cloak.
    art.fill(
        34, 90, 66, 100,
        [](float x, float y)
        { return std::min(sdEllipse(x, y, 43, 96, 6, 3.6f), sdEllipse(x, y, 57, 96, 6, 3.6f)); },
        rgb(64, 42, 26));

    // Cloak: a bell from the shoulders to just above the feet.
    const std::vector<float> cloak = {37, 48, 63, 48, 69, 90, 60, 94, 50, 95, 40, 94, 31, 90};
    // The cloak polygon is grown by half a pixel. Its colour runs top to bottom over y 50..94 and
    // loses up to 16% brightness between x = 34 and x = 66.
    art.fill(
        28, 45, 72, 97, [&](float x, float y) { return sdPolygon(x, y, cloak) - 0.5f; },
        [&](float x, float y)
        {
            Rgba c = verticalGradient(cloakTop, cloakBottom, y, 50, 94);
            return scaled(c, 1.08f - 0.16f * clamp01((x - 34) / 32));
        });
    // The gold hem is the cloak intersected with the half-plane below y = 89.5, where the distance
    // 89.5 - y is negative.
    art.fill(
        28, 80, 72, 97,
        [&](float x, float y) { return intersect(sdPolygon(x, y, cloak) - 0.5f, 89.5f - y); },
        gold);
    // The belt is the cloak intersected with a 4-pixel band around y = 68, with a gold buckle box
    // drawn over its middle.
    art.fill(
        28, 64, 72, 72,
        [&](float x, float y)
        { return intersect(sdPolygon(x, y, cloak) - 0.5f, std::fabs(y - 68.f) - 2.f); },
        rgb(104, 62, 30));
    art.fill(
        46, 64, 54, 72, [](float x, float y) { return sdBox(x, y, 47.5f, 66, 52.5f, 70, 1.f); },
        gold);

    // Bow held out to the right, string drawn back a little.
    const float bx = 58.f, by = 62.f, br = 22.f;
    // Angles of ±1.22 rad keep the arc on the right of its centre (58, 62); its ends land near
    // (65.6, 41.3) and (65.6, 82.7), and its middle at x = 80.
    const float a0 = -1.22f, a1 = 1.22f;
    art.fill(
        60, 36, 84, 88, [=](float x, float y) { return sdArc(x, y, bx, by, br, a0, a1, 1.7f); },
        [](float x, float)
        { return mix(rgb(176, 116, 56), rgb(120, 74, 34), clamp01((x - 72) / 8)); });
    // The string runs from both bow tips to the nock at (64, 62), which lies left of the tips and
    // so reads as drawn back; the arrow and the left hand start at that same point.
    const float sx0 = bx + br * std::cos(a0), sy0 = by + br * std::sin(a0);
    const float sx1 = bx + br * std::cos(a1), sy1 = by + br * std::sin(a1);
    art.fill(
        60, 36, 74, 88,
        [=](float x, float y)
        {
            return std::min(sdCapsule(x, y, sx0, sy0, 64.f, 62.f, 0.45f),
                            sdCapsule(x, y, 64.f, 62.f, sx1, sy1, 0.45f));
        },
        rgb(240, 236, 214));
    // Arrow on the string.
    art.fill(
        60, 58, 88, 66, [](float x, float y) { return sdCapsule(x, y, 64, 62, 84, 62, 0.8f); },
        rgb(200, 170, 120));
    art.fill(
        80, 56, 92, 68,
        [](float x, float y) {
            return sdPolygon(x, y, {83, 59.5f, 89, 62, 83, 64.5f});
        },
        rgb(200, 204, 214));

    // Arms: the right one to the bow grip, the left one on the string.
    art.fill(
        54, 48, 84, 68, [](float x, float y) { return sdCapsule(x, y, 60, 54, 76, 61, 4.2f); },
        scaled(cloakTop, 0.92f));
    art.fill(
        36, 48, 70, 70, [](float x, float y) { return sdCapsule(x, y, 41, 54, 62, 62, 4.f); },
        scaled(cloakTop, 1.02f));
    // The hands are drawn after both sleeves so they sit on top: (79, 61.5) covers the bow grip
    // and (64, 62) the nock.
    art.fill(
        74, 56, 84, 66, [](float x, float y) { return sdCircle(x, y, 79, 61.5f, 3.4f); }, skin);
    art.fill(
        60, 57, 70, 67, [](float x, float y) { return sdCircle(x, y, 64, 62, 3.2f); }, skin);

    // Shoulder mantle and hood.
    art.fill(
        32, 42, 68, 58, [](float x, float y) { return sdEllipse(x, y, 50, 50, 15.5f, 6.5f); },
        [&](float, float y) { return verticalGradient(scaled(hood, 1.15f), hood, y, 44, 56); });
    // The hood is a circle joined with a triangle peaking at y = 16; its shading fades downward
    // and darkens toward the right.
    art.fill(
        34, 14, 66, 52,
        [](float x, float y) {
            return std::min(sdCircle(x, y, 50, 36, 13.f),
                            sdPolygon(x, y, {40, 31, 60, 31, 51, 16}) - 1.f);
        },
        [&](float x, float y)
        {
            return scaled(verticalGradient(scaled(hood, 1.25f), hood, y, 18, 48),
                          1.05f - 0.15f * clamp01((x - 40) / 20));
        });
    // A dark opening, then a slightly smaller face ellipse one pixel lower inside it, whose top is
    // darkened to 62% down to y = 36 as if shaded by the hood.
    art.fill(
        40, 30, 60, 50, [](float x, float y) { return sdEllipse(x, y, 50, 40.5f, 8.5f, 8.f); },
        scaled(hood, 0.55f));
    art.fill(
        40, 30, 60, 50, [](float x, float y) { return sdEllipse(x, y, 50, 41.5f, 7.f, 6.8f); },
        [&](float, float y) { return mix(scaled(skin, 0.62f), skin, smoothstep(36.f, 40.5f, y)); });
    art.fill(
        44, 37, 56, 44,
        [](float x, float y) {
            return std::min(sdCircle(x, y, 47.3f, 41.f, 1.15f), sdCircle(x, y, 52.7f, 41.f, 1.15f));
        },
        rgb(40, 30, 36));

    // A rim of radius 1 outlines the whole figure, including the quiver arrows and the bow.
    return outlined(art, rgb(16, 20, 34), 1);
}

Canvas makeNecromancer()
{
    Canvas art(100, 100);
    const Rgba robeTop = rgb(104, 46, 134);
    const Rgba robeBottom = rgb(50, 20, 70);
    const Rgba hood = rgb(66, 28, 90);
    const Rgba bone = rgb(214, 206, 176);
    const Rgba pale = rgb(196, 206, 182);

    // Staff on the right, topped by claws round a green orb.
    art.fill(
        70, 18, 82, 100, [](float x, float y) { return sdCapsule(x, y, 76, 22, 77, 97, 1.9f); },
        [](float x, float)
        { return mix(rgb(120, 96, 74), rgb(74, 56, 44), clamp01((x - 74) / 4)); });
    // Because y points down, angles from 0.35 to 2.8 sweep the lower part of the circle around
    // (76, 17), a bone cup under the orb, joined to the staff top by a short capsule.
    art.fill(
        66, 6, 88, 28,
        [](float x, float y)
        {
            return std::min(sdArc(x, y, 76, 17, 7.5f, 0.35f, 2.8f, 1.3f),
                            sdCapsule(x, y, 76, 23, 76, 27, 2.f));
        },
        bone);

    // Robe with a ragged hem.
    const std::vector<float> robe = {38, 46, 62, 46, 72, 93, 67, 98, 62, 94, 56,
                                     99, 50, 95, 44, 99, 38, 94, 33, 98, 28, 93};
    // The bottom points of the robe alternate between y ≈ 93 and y ≈ 99, which gives the ragged
    // hem.
    art.fill(
        26, 44, 74, 100, [&](float x, float y) { return sdPolygon(x, y, robe) - 0.5f; },
        [&](float x, float y)
        {
            Rgba c = verticalGradient(robeTop, robeBottom, y, 48, 96);
            return scaled(c, 1.1f - 0.2f * clamp01((x - 32) / 36));
        });
    // A vertical stripe 3.2 pixels wide down the centre and a 4-pixel band at y = 66, both clipped
    // to the robe, form the red sash.
    art.fill(
        26, 44, 74, 100,
        [&](float x, float y)
        { return intersect(sdPolygon(x, y, robe) - 0.5f, std::fabs(x - 50.f) - 1.6f); },
        rgb(150, 44, 56));
    art.fill(
        26, 60, 74, 72,
        [&](float x, float y)
        { return intersect(sdPolygon(x, y, robe) - 0.5f, std::fabs(y - 66.f) - 2.f); },
        rgb(150, 44, 56));
    // A skull clasp on the sash.
    art.fill(
        45, 61, 55, 71, [](float x, float y) { return sdCircle(x, y, 50, 65.5f, 3.6f); }, bone);
    // Two dark dots 2.8 pixels apart form the skull's eye sockets.
    art.fill(
        45, 61, 55, 71,
        [](float x, float y) {
            return std::min(sdCircle(x, y, 48.6f, 65.3f, 0.9f), sdCircle(x, y, 51.4f, 65.3f, 0.9f));
        },
        rgb(30, 20, 30));

    // Sleeves and hands; the right hand grips the staff.
    art.fill(
        28, 46, 48, 78,
        [](float x, float y) {
            return sdPolygon(x, y, {40, 50, 45, 54, 40, 73, 31, 71}) - 1.f;
        },
        scaled(robeTop, 0.9f));
    art.fill(
        30, 68, 42, 78, [](float x, float y) { return sdCircle(x, y, 36, 72.5f, 3.f); }, pale);
    art.fill(
        54, 44, 82, 66, [](float x, float y) { return sdCapsule(x, y, 60, 51, 73, 57, 5.f); },
        scaled(robeTop, 0.95f));
    art.fill(
        70, 52, 82, 64, [](float x, float y) { return sdCircle(x, y, 76, 57.5f, 3.2f); }, pale);

    // Mantle and a tall hood whose tip bends over.
    art.fill(
        30, 40, 70, 58, [](float x, float y) { return sdEllipse(x, y, 50, 49, 16.5f, 6.5f); },
        [&](float, float y) { return verticalGradient(scaled(hood, 1.3f), hood, y, 43, 55); });
    // The hood polygon climbs to a tip at (48, 10) and folds back to (52, 19), which forms the
    // bent point.
    art.fill(
        34, 6, 66, 52,
        [](float x, float y)
        {
            return std::min(sdCircle(x, y, 50, 36, 13.5f),
                            sdPolygon(x, y, {39, 31, 61, 31, 56, 18, 48, 10, 52, 19}) - 1.f);
        },
        [&](float x, float y)
        {
            return scaled(verticalGradient(scaled(hood, 1.35f), hood, y, 10, 48),
                          1.05f - 0.2f * clamp01((x - 38) / 24));
        });
    // The face area is near-black; only the eyes drawn on the outlined canvas light it.
    art.fill(
        40, 30, 60, 52, [](float x, float y) { return sdEllipse(x, y, 50, 41, 8.f, 8.5f); },
        rgb(16, 8, 22));

    Canvas out = outlined(art, rgb(14, 8, 18), 1);
    // Glows go over the rim: they light the air around them.
    glow(out, 76, 17, 13, 13, rgb(120, 255, 120), 0.55f);
    // The orb's gradient is centred on (74.5, 15.5), up and to the left of the orb's centre, so
    // its bright side faces the top left; it reaches full green 6.5 pixels away.
    out.fill(
        68, 9, 84, 25, [](float x, float y) { return sdCircle(x, y, 76, 17, 5.2f); },
        [](float x, float y)
        {
            const float d = clamp01(std::hypot(x - 74.5f, y - 15.5f) / 6.5f);
            return mix(rgb(236, 255, 220), rgb(60, 200, 90), d);
        });
    // The eye glow is flattened to 9 x 5 around the face centre, and the two small eye ellipses go
    // on top of it.
    glow(out, 50, 41, 9, 5, rgb(140, 255, 120), 0.45f);
    out.fill(
        44, 37, 56, 45,
        [](float x, float y)
        {
            return std::min(sdEllipse(x, y, 47.2f, 41.f, 1.7f, 1.2f),
                            sdEllipse(x, y, 52.8f, 41.f, 1.7f, 1.2f));
        },
        rgb(190, 255, 160));
    return out;
}

Canvas makeShadow()
{
    Canvas art(100, 100);
    // Alpha holds at 0.5 out to 35% of the ellipse radius, then eases to zero at its edge.
    art.fill(
        0, 20, 70, 60, [](float x, float y) { return sdEllipse(x, y, 32, 38, 26, 10); },
        [](float x, float y)
        {
            const float dx = (x - 32) / 26, dy = (y - 38) / 10;
            const float d = std::sqrt(dx * dx + dy * dy);
            return Rgba{0.02f, 0.03f, 0.02f, 0.5f * (1.f - smoothstep(0.35f, 1.f, d))};
        });
    return art;
}

Canvas makeIndicator()
{
    Canvas art(500, 76);
    const float cy = 38.f;
    // The arrow is drawn on a separate canvas first so that its alpha can seed a halo placed
    // beneath it.
    Canvas shape(500, 76);
    const std::vector<float> head = {432, cy - 26, 498, cy, 432, cy + 26, 446, cy};
    // The shaft starts at x = -4, so the canvas edge cuts it flat; its alpha climbs from 0.12 at
    // the left to 0.62 at x = 430.
    shape.fill(
        0, cy - 8, 460, cy + 8,
        [=](float x, float y) { return sdBox(x, y, -4, cy - 4.5f, 452, cy + 4.5f, 2.f); },
        [](float x, float) {
            return Rgba{0.85f, 0.96f, 1.f, 0.12f + 0.5f * smoothstep(0.f, 430.f, x)};
        });
    // Chevrons along the shaft show the direction even when the head is off screen.
    for (int i = 0; i < 6; ++i)
    {
        // Chevrons sit at x = 90, 146 and so on up to 370, each more opaque than the last, from
        // 0.25 to 0.7.
        const float x = 90.f + i * 56.f;
        shape.fill(
            x - 4, cy - 12, x + 14, cy + 12,
            [=](float px, float py) {
                return sdPolygon(px, py, {x, cy - 10, x + 10, cy, x, cy + 10, x + 4, cy});
            },
            Rgba{1.f, 1.f, 1.f, 0.25f + 0.45f * (i / 5.f)});
    }
    shape.fill(
        428, cy - 28, 500, cy + 28, [&](float x, float y) { return sdPolygon(x, y, head); },
        Rgba{0.92f, 0.99f, 1.f, 0.85f});
    // The halo is the shape's alpha grown by 2 and blurred by 3, painted in cyan at 55% before the
    // shape itself.
    Mask halo = shape.alphaMask();
    halo.dilate(2);
    halo.boxBlur(3);
    art.drawMask(halo, 0, 0, [](float, float) { return rgb(60, 210, 255, 0.55f); });
    art.draw(shape, 0, 0);
    return art;
}

Canvas makeProjectile()
{
    Canvas art(120, 64);
    // Tail of sparks fading out behind the head.
    art.fill(
        4, 22, 96, 42,
        [](float x, float y) {
            // The tail is a long diamond from x = 6 to 96 whose alpha rises toward the head, so it
            // fades out to the left.
            return sdPolygon(x, y, {6, 32, 70, 25.5f, 96, 32, 70, 38.5f});
        },
        [](float x, float) { return rgb(255, 190, 90, 0.75f * smoothstep(6.f, 86.f, x)); });
    // A wide orange glow, then a tighter pale one, then the head: an ellipse joined with a point
    // reaching x = 115, so the projectile faces right.
    glow(art, 92, 32, 26, 15, rgb(255, 170, 60), 0.8f);
    glow(art, 94, 32, 16, 8, rgb(255, 235, 160), 0.9f);
    art.fill(
        74, 24, 118, 40,
        [](float x, float y)
        {
            return std::min(sdEllipse(x, y, 92, 32, 13, 4.6f),
                            sdPolygon(x, y, {92, 27.6f, 115, 32, 92, 36.4f}));
        },
        [](float x, float)
        { return mix(rgb(255, 236, 180), rgb(255, 255, 250), clamp01((x - 80) / 24)); });
    return art;
}

Canvas makePickup()
{
    Canvas art(64, 64);
    // A soft shadow under the flask's base at y = 60.5.
    art.fill(
        16, 56, 48, 64, [](float x, float y) { return sdEllipse(x, y, 32, 60.5f, 13, 3); },
        Rgba{0.f, 0.f, 0.f, 0.35f});
    glow(art, 32, 40, 30, 28, rgb(255, 90, 130), 0.6f);
    const Rgba glass = rgb(210, 232, 255, 0.55f);
    // The flask is a round body of radius 13.5 joined with a neck box; the glass fill and the
    // outline ring both use this shape.
    auto flask = [](float x, float y)
    { return std::min(sdCircle(x, y, 32, 44, 13.5f), sdBox(x, y, 28, 20, 36, 34, 1.5f)); };
    art.fill(14, 16, 50, 60, flask, glass);
    art.fill(
        14, 28, 50, 60,
        [&](float x, float y)
        {
            // The liquid surface ripples by ±0.8 around y = 38.5. Since wave - y is negative below
            // the surface, intersecting it with a slightly smaller body leaves liquid only under
            // the surface.
            const float wave = 38.5f + std::sin(x * 0.5f) * 0.8f;
            return intersect(sdCircle(x, y, 32, 44, 12.f), wave - y);
        },
        [](float x, float y) {
            return mix(rgb(255, 70, 100), rgb(170, 10, 50), clamp01((y - 38) / 18 + (x - 26) / 60));
        });
    // An outline ring 1.4 pixels wide, centred on the flask's edge.
    art.fill(
        14, 16, 50, 60, [&](float x, float y) { return std::fabs(flask(x, y)) - 0.7f; },
        rgb(240, 248, 255, 0.8f));
    art.fill(
        24, 33, 30, 46, [](float x, float y) { return sdEllipse(x, y, 26.5f, 40, 2.2f, 4.5f); },
        Rgba{1.f, 1.f, 1.f, 0.85f});
    // A pale lip over the neck, then a cork above it that darkens toward the right.
    art.fill(
        25, 17, 39, 23, [](float x, float y) { return sdBox(x, y, 26.5f, 18.5f, 37.5f, 22, 1.2f); },
        rgb(230, 236, 246));
    art.fill(
        27, 9, 37, 21, [](float x, float y) { return sdBox(x, y, 28.5f, 11, 35.5f, 19.5f, 1.8f); },
        [](float x, float)
        { return mix(rgb(186, 134, 80), rgb(130, 88, 48), clamp01((x - 28) / 8)); });
    // Sparkles.
    const float sparks[3][3] = {{13, 22, 4.5f}, {51, 15, 3.5f}, {53, 48, 3.f}};
    // Each sparkle is a four-point star with tips at distance r along the axes and inner corners
    // at a quarter of r on the diagonals.
    for (const auto& s : sparks)
    {
        const float sx = s[0], sy = s[1], r = s[2];
        art.fill(
            sx - r, sy - r, sx + r, sy + r,
            [=](float x, float y)
            {
                return sdPolygon(x, y,
                                 {sx, sy - r, sx + r * 0.25f, sy - r * 0.25f, sx + r, sy,
                                  sx + r * 0.25f, sy + r * 0.25f, sx, sy + r, sx - r * 0.25f,
                                  sy + r * 0.25f, sx - r, sy, sx - r * 0.25f, sy - r * 0.25f});
            },
            Rgba{1.f, 0.95f, 0.98f, 0.95f});
    }
    return art;
}

Canvas makeSolid(const Rgba& colour)
{
    // A single pixel of one colour.
    Canvas art(1, 1);
    art.set(0, 0, colour);
    return art;
}

namespace
{

// Night sky over three mountain ranges and a hold on the nearest ridge.
void drawLandscape(Canvas& canvas)
{
    // The coordinates below are fixed for a 1920 x 1080 canvas.
    const int w = canvas.width(), h = canvas.height();
    for (int y = 0; y < h; ++y)
    {
        // Sky runs from deep blue to violet over the top 62%, then shifts toward orange over the
        // next 20%.
        const float t = y / static_cast<float>(h);
        Rgba c = t < 0.62f ? mix(rgb(8, 10, 30), rgb(58, 40, 86), t / 0.62f)
                           : mix(rgb(58, 40, 86), rgb(196, 104, 74), (t - 0.62f) / 0.2f);
        for (int x = 0; x < w; ++x)
            canvas.set(x, y, c);
    }
    // The fixed seed places the 420 stars the same way on every run, all within the top 62% of the
    // sky.
    Rng rng(77);
    for (int i = 0; i < 420; ++i)
    {
        const float x = rng.range(0.f, static_cast<float>(w));
        const float y = rng.range(0.f, h * 0.62f);
        const float r = rng.range(0.5f, 1.6f);
        // Stars dim further down the sky; at y = 0.62 h the factor is 1 - 0.62 / 0.7 ≈ 0.11.
        const float a = rng.range(0.3f, 1.f) * (1.f - y / (h * 0.7f));
        canvas.fill(
            x - 3, y - 3, x + 3, y + 3,
            [=](float px, float py) { return sdCircle(px, py, x, y, r); },
            Rgba{1.f, 0.97f, 0.9f, a});
    }
    glow(canvas, 1770, 150, 200, 200, rgb(255, 240, 210), 0.25f);
    canvas.fill(
        1700, 80, 1840, 220, [](float x, float y) { return sdCircle(x, y, 1770, 150, 58); },
        [](float x, float y)
        {
            // Noise at scale 40 mottles the moon between two pale greys.
            const float n = fieldNoise(5, x, y, 40.f, 3);
            return mix(rgb(250, 244, 226), rgb(214, 206, 190), clamp01(n * 0.8f + 0.3f));
        });
    struct Range
    {
        float base, amplitude, scale;
        Rgba top, bottom;
        std::uint32_t seed;
    };
    // Ranges are drawn from far to near; each has a base line, a height, a noise scale, two
    // colours and its own seed.
    const Range ranges[3] = {{700, 150, 420, rgb(86, 66, 116), rgb(120, 80, 110), 11},
                             {800, 120, 300, rgb(52, 40, 80), rgb(70, 48, 84), 12},
                             {930, 80, 260, rgb(24, 20, 40), rgb(18, 16, 30), 13}};
    for (const Range& range : ranges)
    {
        for (int x = 0; x < w; ++x)
        {
            const float n = fieldNoise(range.seed, static_cast<float>(x), 0.f, range.scale, 5);
            // |n| = 0 puts the ridge at its highest point, base - amplitude, and |n| ≈ 0.45 puts
            // it at the base, so peaks form where the noise crosses zero; for example, the far
            // range with n = 0.3 gives 700 - 150 * 0.34 = 649.
            const float ridge = range.base - range.amplitude * (1.f - std::fabs(n) * 2.2f);
            for (int y = std::max(0, static_cast<int>(ridge)); y < h; ++y)
            {
                // Partial cover of the top pixel antialiases the ridge line; a ridge at 649.3
                // gives y = 649 a cover of 0.7. Ridges above the canvas start at row 0.
                const float cover = clamp01(y + 1.f - ridge);
                canvas.blend(
                    x, y,
                    verticalGradient(range.top, range.bottom, static_cast<float>(y), ridge, h),
                    cover);
            }
        }
        // Mist at the foot of each range.
        for (int y = static_cast<int>(range.base - 80.f);
             y < std::min(h, static_cast<int>(range.base + 140.f)); ++y)
        {
            const float fy = static_cast<float>(y);
            // Mist rises from base - 80 to full strength at base + 10 and fades out by base + 140,
            // reaching at most 16% opacity.
            const float haze = smoothstep(range.base - 80.f, range.base + 10.f, fy) *
                               (1.f - smoothstep(range.base + 10.f, range.base + 140.f, fy));
            for (int x = 0; x < w; ++x)
                canvas.blend(x, y, rgb(150, 110, 140), 0.16f * haze);
        }
    }
    // The hold: towers and a wall on the near ridge, one window lit.
    const Rgba stone = rgb(14, 12, 24);
    // A tower is a box from top to bottom plus a crenellated strip from 14 pixels above to 2 below
    // its top, overhanging 3 pixels on each side.
    auto tower = [&](float cx, float top, float halfWidth, float bottom)
    {
        canvas.fill(
            cx - halfWidth - 4, top - 30, cx + halfWidth + 4, bottom,
            [=](float x, float y)
            {
                float d = sdBox(x, y, cx - halfWidth, top, cx + halfWidth, bottom);
                // Crenellations.
                const float merlon =
                    sdBox(x, y, cx - halfWidth - 3, top - 14, cx + halfWidth + 3, top + 2);
                // fmod repeats every 16 pixels and gaps is negative over 8 of them, so max(merlon,
                // -gaps) cuts 8-pixel notches. Adding 100 * halfWidth keeps fmod's argument
                // positive, since fmod keeps the sign of its first argument.
                const float gaps =
                    std::fabs(std::fmod(x - cx + 100.f * halfWidth, 16.f) - 8.f) - 4.f;
                d = std::min(d, std::max(merlon, -gaps));
                return d;
            },
            stone);
    };
    // A wall joins the towers; the wall and tower bottoms reach past the 1080-pixel canvas edge.
    canvas.fill(
        1230, 820, 1720, 1080, [](float x, float y) { return sdBox(x, y, 1250, 850, 1700, 1090); },
        stone);
    tower(1270, 760, 34, 1090);
    tower(1420, 690, 46, 1090);
    tower(1560, 740, 30, 1090);
    tower(1680, 790, 28, 1090);
    canvas.fill(
        1400, 680, 1440, 700,
        [](float x, float y) {
            return sdPolygon(x, y, {1374, 676, 1466, 676, 1420, 610});
        },
        stone);
    // A lit window on the main tower, with its glow drawn first, and a smaller one on the left
    // tower.
    glow(canvas, 1420, 748, 40, 40, rgb(255, 190, 90), 0.4f);
    canvas.fill(
        1410, 730, 1430, 770,
        [](float x, float y) { return sdBox(x, y, 1414, 736, 1426, 760, 4.f); },
        rgb(255, 210, 120));
    glow(canvas, 1270, 800, 24, 24, rgb(255, 190, 90), 0.3f);
    canvas.fill(
        1262, 790, 1278, 812,
        [](float x, float y) { return sdBox(x, y, 1266, 794, 1274, 808, 3.f); },
        rgb(255, 200, 110));
}

} // namespace

Canvas makeTitle(const Lettering& lettering)
{
    Canvas canvas(1920, 1080);
    drawLandscape(canvas);
    // The screen's centre is picture point (970, 540): the picture is drawn 10 pixels left.
    const float cx = 970.f;
    // Every line is centred on cx; the heading at y = 250 gets a 5-pixel rim and an 8-pixel
    // blurred haze.
    drawHeading(canvas, lettering.title, "BRIMHOLD", 200, cx, 250, rgb(255, 232, 150),
                rgb(206, 120, 40), rgb(36, 18, 10), 5, Rgba{0.f, 0.f, 0.f, 0.7f}, 8);
    drawText(canvas, lettering.body, "Hold the arena against the necromancers", 40, cx, 392,
             rgb(236, 226, 206), true);
    drawText(canvas, lettering.bold, "Press Space to play", 46, cx, 668, rgb(255, 240, 200), true);
    drawText(canvas, lettering.body, "In the arena: F11 shows the controls, Escape returns here",
             28, cx, 1030, rgb(220, 206, 190), true);
    // Cut last, a 760 x 96 window at the screen centre, between the subtitle at y = 392 and the
    // prompt at y = 668.
    cutTextWindow(canvas, cx, 540, 380, 48);
    return canvas;
}

namespace
{

struct ControlRow
{
    const char* keys;
    const char* action;
};

void drawKeyCap(Canvas& canvas, const Font& font, const std::string& label, float left, float cy)
{
    // Rendered without padding, so the mask is as wide as the text; the cap adds 14 pixels on each
    // side.
    const Mask text = font.render(label, 26, 0);
    const float width = text.width + 28.f;
    // A darker base box reaching cy + 23 and a lighter face ending at cy + 18 leave a 5-pixel lip
    // under the face for depth.
    canvas.fill(
        left - 2, cy - 26, left + width + 2, cy + 26,
        [=](float x, float y) { return sdBox(x, y, left, cy - 21, left + width, cy + 23, 9.f); },
        rgb(120, 112, 96));
    canvas.fill(
        left - 2, cy - 26, left + width + 2, cy + 26,
        [=](float x, float y)
        { return sdBox(x, y, left + 2, cy - 21, left + width - 2, cy + 18, 8.f); },
        [=](float, float y)
        { return verticalGradient(rgb(246, 240, 226), rgb(210, 200, 180), y, cy - 20, cy + 18); });
    // The label is centred 2 pixels above cy so that it sits on the face.
    canvas.drawMask(text, static_cast<int>(std::lround(left + 14)),
                    static_cast<int>(std::lround(cy - 2 - text.height * 0.5f)),
                    [](float, float) { return rgb(40, 34, 30); });
}

void drawPanel(Canvas& canvas, const Lettering& lettering, const std::string& heading,
               const std::vector<ControlRow>& rows, float top, float bottom, int perColumn)
{
    // A rounded dark panel spanning x = 110..1830, then a gold ring 6 pixels inside it.
    canvas.fill(
        90, top - 10, 1850, bottom + 10,
        [=](float x, float y) { return sdBox(x, y, 110, top, 1830, bottom, 24.f); },
        rgb(30, 32, 42, 0.92f));
    canvas.fill(
        90, top - 10, 1850, bottom + 10,
        [=](float x, float y)
        { return std::fabs(sdBox(x, y, 116, top + 6, 1824, bottom - 6, 20.f)) - 1.2f; },
        rgb(200, 160, 80, 0.8f));
    drawText(canvas, lettering.bold, heading, 36, 160, top + 44, rgb(240, 204, 120));
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Rows fill each column top to bottom before moving right; with four per column, row index
        // 5 lands in column 1, row 1, at x = 1020 and y = top + 170.
        const int column = static_cast<int>(i) / perColumn;
        const int row = static_cast<int>(i) % perColumn;
        const float left = 160.f + column * 860.f;
        const float cy = top + 110.f + row * 60.f;
        drawKeyCap(canvas, lettering.bold, rows[i].keys, left, cy);
        // Action text starts 250 pixels right of the cap's left edge, whatever the cap's width.
        drawText(canvas, lettering.body, rows[i].action, 28, left + 250, cy, rgb(228, 226, 220));
    }
}

} // namespace

Canvas makeController(const Lettering& lettering)
{
    Canvas canvas(1920, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
        {
            const float n = fieldNoise(21, static_cast<float>(x), static_cast<float>(y), 90.f, 4);
            // Elliptic distance from the centre. The brightness factor is 1.1 at the centre and
            // about 0.58 at a corner, where the distance is about 1.17; the noise varies it by up
            // to 12% either way.
            const float vignette = std::hypot((x - 960.f) / 1100.f, (y - 540.f) / 700.f);
            canvas.set(x, y,
                       scaled(rgb(40, 42, 52), (1.f + 0.12f * n) * (1.1f - 0.45f * vignette)));
        }
    const float cx = 970.f;
    drawHeading(canvas, lettering.title, "Controls", 80, cx, 66, rgb(255, 232, 160),
                rgb(210, 140, 60), rgb(20, 12, 8), 3, Rgba{0.f, 0.f, 0.f, 0.6f}, 4);
    const std::vector<ControlRow> keyboard = {
        {"W A S D", "move"},
        {"Mouse", "aim, measured from the screen centre"},
        {"E", "cast the area ability (hold to repeat)"},
        {"Left Shift", "dodge while moving"},
        {"Space", "continue / select"},
        {"Esc / L", "leave the arena for the title"},
        {"F11", "this help screen"},
        {"O", "debug overlay on / off"},
    };
    const std::vector<ControlRow> gamepad = {
        {"Left stick", "move"},
        {"Right stick", "aim"},
        {"Z below -50", "cast while aiming"},
        {"Z above 50", "dodge while moving"},
        {"Button 7 / 0", "continue / select"},
        {"Button 7", "leave the arena for the title"},
    };
    // Keyboard rows sit at y = 238, 298, 358 and 418 in two columns; gamepad rows sit at 724, 784
    // and 844.
    drawPanel(canvas, lettering, "Keyboard and mouse", keyboard, 128, 468, 4);
    drawPanel(canvas, lettering, "Gamepad (joystick 0)", gamepad, 614, 890, 3);
    drawText(canvas, lettering.body,
             "Hold the middle of the arena: necromancers come in waves through the four mountain "
             "passes.",
             28, cx, 952, rgb(226, 220, 206), true);
    drawText(canvas, lettering.body,
             "No key quits: close the window to end the game. Space returns to the arena.", 24, cx,
             1010, rgb(200, 196, 186), true);
    // The 720 x 80 window at y = 540 falls in the gap between the panels, whose edges are at 468
    // and 614; its dark backdrop spans 476 to 604.
    cutTextWindow(canvas, cx, 540, 360, 40);
    return canvas;
}

Canvas makeGameOver(const Lettering& lettering)
{
    Canvas canvas(1920, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
        {
            // Elliptic distance from the centre. Beyond 0.35 the edge term rises to 1 at 1.25,
            // which takes alpha from 0.5 to 0.9 and adds a red tint.
            const float v = std::hypot((x - 960.f) / 960.f, (y - 540.f) / 540.f);
            const float edge = smoothstep(0.35f, 1.25f, v);
            canvas.set(x, y, Rgba{0.16f * edge, 0.f, 0.01f, 0.5f + 0.4f * edge});
        }
    // The picture is centred on the fallen player: picture point (960, 540).
    drawHeading(canvas, lettering.title, "Game over", 150, 960, 440, rgb(255, 120, 80),
                rgb(150, 20, 20), rgb(20, 4, 4), 4, rgb(255, 40, 20, 0.45f), 10);
    // Two lines, with a gap from 920 to 1040 around a small diamond at (980, 580).
    canvas.fill(
        600, 560, 1320, 600,
        [](float x, float y)
        {
            return std::min(sdCapsule(x, y, 700, 580, 920, 580, 1.2f),
                            sdCapsule(x, y, 1040, 580, 1260, 580, 1.2f));
        },
        rgb(210, 160, 90, 0.8f));
    canvas.fill(
        960, 566, 1020, 596,
        [](float x, float y) {
            return sdPolygon(x, y, {980, 570, 990, 580, 980, 590, 970, 580});
        },
        rgb(230, 180, 100));
    // A calm, darker band where the score line is written (centred on 980, 690).
    canvas.fill(
        640, 630, 1320, 750,
        [](float x, float y) { return sdBox(x, y, 700, 650, 1260, 730, 36.f); },
        [](float x, float y)
        {
            // Depth inside the rounded box; the band's alpha reaches 0.45 at 30 pixels in, so its
            // border fades softly.
            const float d = -sdBox(x, y, 700, 650, 1260, 730, 36.f);
            return Rgba{0.f, 0.f, 0.f, 0.45f * smoothstep(0.f, 30.f, d)};
        });
    drawText(canvas, lettering.body, "Escape: title screen     F11: controls", 30, 960, 880,
             rgb(214, 200, 190), true);
    return canvas;
}

} // namespace assetgen
