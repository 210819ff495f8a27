/*
 * Implements colour helpers, signed-distance shapes, a single-channel Mask with blur and dilation,
 * and a Canvas that holds premultiplied float RGBA. Drawing funnels into blend: fill samples a
 * shape's distance at each pixel centre to get coverage, while drawMask and draw turn mask values
 * or another canvas's alpha into coverage. get divides the premultiplication back out, so draw and
 * toImage work with straight colour. paste skips blending and copies raw values. save converts to
 * 8 bits once, through toImage.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen
{

Rgba rgb(int r, int g, int b, float a)
{
    return Rgba{r / 255.f, g / 255.f, b / 255.f, a};
}

// Interpolates every channel, alpha included; t is not clamped, so values outside 0..1 extrapolate
// past either end.
Rgba mix(const Rgba& from, const Rgba& to, float t)
{
    return Rgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Alpha is left alone; a factor above 1 can push channels past 1, which blend stores as is and
// toByte clamps only at output.
Rgba scaled(const Rgba& c, float factor)
{
    return Rgba{c.r * factor, c.g * factor, c.b * factor, c.a};
}

float clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    // Example: smoothstep(0, 10, 5) gives t = 0.5 and returns 0.25 * 2 = 0.5; x = 2.5 gives t =
    // 0.25 and 0.0625 * 2.5 = 0.15625.
    return t * t * (3.f - 2.f * t);
}

float sdCircle(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaled circle distance; close enough for the mild ellipses drawn here.
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    // Exact on the boundary only: with rx = 4, ry = 2, the point 8 units right of the centre gives
    // k = 2 and returns 2, while its true distance is 4.
    return (k - 1.f) * std::min(rx, ry);
}

// The corner radius shrinks the half extents and is subtracted again at the end, rounding the
// corners without changing the outer size.
float sdBox(float x, float y, float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - radius;
    const float hy = (bottom - top) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx;
    const float qy = std::fabs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // Example for box 0..10 with radius 0: (5, 5) gives qx = qy = -5 and returns -5; (12, 5) gives
    // qx = 2, qy = -5, outside 2 and inner part 0, so it returns 2.
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float radius)
{
    const float pax = x - ax;
    const float pay = y - ay;
    const float bax = bx - ax;
    const float bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    // h is the projection of the point onto segment a-b, clamped to it; a zero-length segment
    // makes the capsule a circle at a.
    const float h = len2 > 0.f ? clamp01((pax * bax + pay * bay) / len2) : 0.f;
    return std::hypot(pax - bax * h, pay - bay * h) - radius;
}

// points holds flat x, y pairs. The magnitude is the distance to the nearest edge, and the sign
// comes from an even-odd crossing count.
float sdPolygon(float x, float y, const std::vector<float>& points)
{
    const std::size_t n = points.size() / 2;
    float best = 1e30f;
    bool inside = false;
    // j starts at the last vertex, so the closing edge from the last point back to the first is
    // included.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const float xi = points[2 * i], yi = points[2 * i + 1];
        const float xj = points[2 * j], yj = points[2 * j + 1];
        const float ex = xj - xi, ey = yj - yi;
        const float wx = x - xi, wy = y - yi;
        const float len2 = ex * ex + ey * ey;
        const float h = len2 > 0.f ? clamp01((wx * ex + wy * ey) / len2) : 0.f;
        best = std::min(best, std::hypot(wx - ex * h, wy - ey * h));
        // Only edges straddling the horizontal line through y count, which also keeps yj - yi
        // non-zero in the division; a crossing to the right of x toggles inside.
        if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
            inside = !inside;
    }
    return inside ? -best : best;
}

Mask::Mask(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0.f)
{
}

float Mask::at(int x, int y) const
{
    // Samples outside the mask read as 0, so blurring fades coverage out at the borders.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0.f;
    return values[static_cast<std::size_t>(y) * width + x];
}

void Mask::boxBlur(int radius)
{
    if (radius <= 0)
        return;
    std::vector<float> tmp(values.size());
    // The divisor always counts the full window, so near the edges the missing samples act as
    // zeros.
    const float norm = 1.f / (2 * radius + 1);
    // Three passes of a box approach a gaussian closely enough for shadows.
    for (int pass = 0; pass < 3; ++pass)
    {
        // Horizontal pass from values into tmp, read through at so columns beyond the edges count
        // as 0.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float sum = 0.f;
                for (int k = -radius; k <= radius; ++k)
                    sum += at(x + k, y);
                tmp[static_cast<std::size_t>(y) * width + x] = sum * norm;
            }
        // Vertical pass from tmp back into values; the next pass blurs this result again.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float sum = 0.f;
                for (int k = -radius; k <= radius; ++k)
                {
                    const int yy = y + k;
                    if (yy >= 0 && yy < height)
                        sum += tmp[static_cast<std::size_t>(yy) * width + x];
                }
                values[static_cast<std::size_t>(y) * width + x] = sum * norm;
            }
    }
}

void Mask::dilate(int radius)
{
    // Weights of the round brush, worked out once.
    const int side = 2 * radius + 1;
    // Weight clamp01(radius + 0.5 - d): with radius 2, the centre gets 1, d = 2 gets 0.5, d ≈ 2.24
    // gets about 0.26, and the corner at d ≈ 2.83 gets 0.
    std::vector<float> brush(static_cast<std::size_t>(side * side), 0.f);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            brush[static_cast<std::size_t>((dy + radius) * side + dx + radius)] =
                clamp01(radius + 0.5f - d);
        }
    // Results go into a separate buffer so the spreading reads only original values. Taking the
    // maximum rather than a sum keeps overlapping spreads from exceeding their source.
    std::vector<float> out(values.size(), 0.f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float here = values[static_cast<std::size_t>(y) * width + x];
            if (here <= 0.f)
                continue;
            // Spread each covered pixel over its neighbourhood.
            for (int dy = -radius; dy <= radius; ++dy)
            {
                const int yy = y + dy;
                if (yy < 0 || yy >= height)
                    continue;
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= width)
                        continue;
                    const float v =
                        here * brush[static_cast<std::size_t>((dy + radius) * side + dx + radius)];
                    float& cell = out[static_cast<std::size_t>(yy) * width + xx];
                    if (v > cell)
                        cell = v;
                }
            }
        }
    values.swap(out);
}

// Starts fully transparent, with all four channels zero.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height * 4, 0.f)
{
}

void Canvas::clear(const Rgba& colour)
{
    // Uses set, so the colour replaces every pixel rather than blending over it.
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            set(x, y, colour);
}

void Canvas::blend(int x, int y, const Rgba& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = clamp01(colour.a * coverage);
    if (a <= 0.f)
        return;
    float* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    // Premultiplied source-over. Example: on an empty pixel, opaque red at coverage 0.5 stores
    // (0.5, 0, 0, 0.5), which get returns as (1, 0, 0, 0.5).
    const float keep = 1.f - a;
    p[0] = colour.r * a + p[0] * keep;
    p[1] = colour.g * a + p[1] * keep;
    p[2] = colour.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::set(int x, int y, const Rgba& colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // Replaces the pixel outright, storing the colour premultiplied by its clamped alpha.
    float* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    const float a = clamp01(colour.a);
    p[0] = colour.r * a;
    p[1] = colour.g * a;
    p[2] = colour.b * a;
    p[3] = a;
}

Rgba Canvas::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Rgba{0.f, 0.f, 0.f, 0.f};
    const float* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    // A fully transparent pixel has no colour to recover, and skipping it avoids dividing by zero.
    if (p[3] <= 0.f)
        return Rgba{0.f, 0.f, 0.f, 0.f};
    return Rgba{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::fill(float left, float top, float right, float bottom, const Shape& shape,
                  const Paint& paint)
{
    // The box is widened by one pixel on each side and clipped to the canvas, so the antialiased
    // fringe just outside it is still sampled.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // Coverage is 0.5 minus the distance: a centre half a pixel or more inside gets 1, one
            // on the edge gets 0.5, and one half a pixel or more outside gets nothing.
            const float coverage = clamp01(0.5f - shape(px, py));
            if (coverage > 0.f)
                blend(x, y, paint(px, py), coverage);
        }
}

void Canvas::fill(float left, float top, float right, float bottom, const Shape& shape,
                  const Rgba& colour)
{
    fill(left, top, right, bottom, shape, [colour](float, float) { return colour; });
}

void Canvas::drawMask(const Mask& mask, int x, int y, const Paint& paint, float opacity)
{
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
        {
            const float coverage = mask.values[static_cast<std::size_t>(my) * mask.width + mx];
            if (coverage > 0.f)
                blend(x + mx, y + my, paint(x + mx + 0.5f, y + my + 0.5f), coverage * opacity);
        }
}

void Canvas::draw(const Canvas& other, int x, int y)
{
    for (int oy = 0; oy < other.m_height; ++oy)
        for (int ox = 0; ox < other.m_width; ++ox)
        {
            const Rgba c = other.get(ox, oy);
            if (c.a > 0.f)
                blend(x + ox, y + oy, Rgba{c.r, c.g, c.b, 1.f}, c.a);
        }
}

void Canvas::paste(const Canvas& other, int x, int y)
{
    for (int oy = 0; oy < other.m_height; ++oy)
        for (int ox = 0; ox < other.m_width; ++ox)
        {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const float* from =
                &other.m_pixels[(static_cast<std::size_t>(oy) * other.m_width + ox) * 4];
            float* to = &m_pixels[(static_cast<std::size_t>(ty) * m_width + tx) * 4];
            // Raw premultiplied values are copied, so transparent source pixels also clear what
            // lay beneath them.
            for (int k = 0; k < 4; ++k)
                to[k] = from[k];
        }
}

Mask Canvas::alphaMask() const
{
    Mask mask(m_width, m_height);
    for (std::size_t i = 0; i < mask.values.size(); ++i)
        mask.values[i] = m_pixels[i * 4 + 3];
    return mask;
}

static sf::Uint8 toByte(float v)
{
    // Rounds to nearest: 0.5 maps to 127.5 + 0.5 = 128.
    const float scaled = clamp01(v) * 255.f + 0.5f;
    return static_cast<sf::Uint8>(std::min(255.f, scaled));
}

sf::Image Canvas::toImage() const
{
    sf::Image image;
    image.create(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                 sf::Color::Transparent);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const Rgba c = get(x, y);
            const sf::Uint8 alpha = toByte(c.a);
            // Pixels whose alpha rounds to zero stay transparent black from create, instead of
            // keeping colour.
            if (alpha == 0)
                continue;
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(toByte(c.r), toByte(c.g), toByte(c.b), alpha));
        }
    return image;
}

bool Canvas::save(const std::string& path) const
{
    // The temporary name keeps a .png ending because SFML picks the file format from the
    // extension.
    const std::string temporary = path + ".part.png";
    if (!toImage().saveToFile(temporary))
        return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace assetgen
