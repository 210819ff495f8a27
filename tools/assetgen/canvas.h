#pragma once

#include <SFML/Graphics/Image.hpp>

#include <functional>
#include <string>
#include <vector>

namespace assetgen
{

// A colour with straight (not premultiplied) alpha, every channel in 0..1.
struct Rgba
{
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
};

Rgba rgb(int r, int g, int b, float a = 1.f);
Rgba mix(const Rgba& from, const Rgba& to, float t);
Rgba scaled(const Rgba& c, float factor);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// Signed distances (negative inside) used to describe shapes; pixels take their
// coverage from them, which gives every edge one pixel of antialiasing for free.
float sdCircle(float x, float y, float cx, float cy, float radius);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdBox(float x, float y, float left, float top, float right, float bottom, float radius = 0.f);
float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float radius);
float sdPolygon(float x, float y, const std::vector<float>& points);

// Single-channel coverage picture: glyph runs, blurred shadows, glows.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Mask() = default;
    Mask(int w, int h);
    float at(int x, int y) const;
    void boxBlur(int radius);
    void dilate(int radius);
};

// RGBA drawing surface kept in premultiplied floats, so repeated blending stays exact
// until the single conversion to 8 bits when the picture is written.
class Canvas
{
public:
    using Shape = std::function<float(float, float)>;
    using Paint = std::function<Rgba(float, float)>;

    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void clear(const Rgba& colour);
    // Source-over blend of a colour at one pixel, weighted by coverage.
    void blend(int x, int y, const Rgba& colour, float coverage);
    void set(int x, int y, const Rgba& colour);
    Rgba get(int x, int y) const;

    // Fills the pixels of the box (left, top, right, bottom) whose centres lie inside
    // the shape, painted per pixel centre.
    void fill(float left, float top, float right, float bottom, const Shape& shape,
              const Paint& paint);
    void fill(float left, float top, float right, float bottom, const Shape& shape,
              const Rgba& colour);
    // Blends a mask placed with its top-left corner at (x, y).
    void drawMask(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1.f);
    // Blends another canvas placed with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y);
    // Copies another canvas exactly, replacing what lies under it.
    void paste(const Canvas& other, int x, int y);

    // Coverage of every pixel (alpha), for shadows and outlines.
    Mask alphaMask() const;

    sf::Image toImage() const;
    // Writes the picture next to its final place and renames it there, so a reader never
    // sees half a file.
    bool save(const std::string& path) const;

private:
    int m_width;
    int m_height;
    std::vector<float> m_pixels; // premultiplied r, g, b, a per pixel, row-major
};

} // namespace assetgen
