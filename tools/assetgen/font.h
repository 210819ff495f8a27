#pragma once

#include "canvas.h"

#include <string>

namespace assetgen
{

// Rasterises lines of text into coverage masks with FreeType, without any display.
class Font
{
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool isLoaded() const { return m_face != nullptr; }

    // One line of ASCII text at the given pixel size, with a free border of `padding`
    // pixels on every side. The baseline lies `padding` + ascent below the top.
    Mask render(const std::string& text, int pixelSize, int padding = 0) const;
    // Width of the line in pixels, as render would lay it out.
    int measure(const std::string& text, int pixelSize) const;

private:
    void* m_library = nullptr; // FT_Library
    void* m_face = nullptr;    // FT_Face
};

} // namespace assetgen
