/*
 * Wraps FreeType. The constructor creates a library and loads one face, keeping both as opaque
 * pointers that the destructor frees. measure and render each set the pixel size and walk the
 * string byte by byte, adding kerning and glyph advances in 26.6 fixed point (1/64 pixel). render
 * sizes a mask from measure, padding and the face's ascender and descender, then merges each glyph
 * bitmap into it. If loading failed, measure returns 0 and render returns an empty 1x1 mask.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace assetgen
{

Font::Font(const std::string& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    m_library = library;
    FT_Face face = nullptr;
    // If the face fails, the library is already kept in m_library, so the destructor still frees
    // it.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        return;
    m_face = face;
}

Font::~Font()
{
    // The face is released before the library it belongs to.
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

int Font::measure(const std::string& text, int pixelSize) const
{
    if (!m_face)
        return 0;
    FT_Face face = static_cast<FT_Face>(m_face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    long pen = 0;
    FT_UInt previous = 0;
    // unsigned char keeps bytes above 127 as codes 128..255 instead of negative values.
    for (unsigned char c : text)
    {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Kerning applies only between two mapped glyphs; unmapped characters get index 0.
        if (previous && index && FT_HAS_KERNING(face))
        {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
            pen += face->glyph->advance.x;
        previous = index;
    }
    // Rounds the 26.6 total up to whole pixels: 640 gives 10, 641 gives 11.
    return static_cast<int>((pen + 63) >> 6);
}

Mask Font::render(const std::string& text, int pixelSize, int padding) const
{
    if (!m_face)
        return Mask(1, 1);
    FT_Face face = static_cast<FT_Face>(m_face);
    // Two pixels of slack beyond the padding; glyph pixels that still fall outside are skipped
    // below.
    const int width = measure(text, pixelSize) + 2 * padding + 2;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // The ascender is rounded up, and the negative descender is negated and rounded up, so the
    // height is ascent + descent + 2 * padding.
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    Mask mask(width, ascent + descent + 2 * padding);
    long pen = static_cast<long>(padding) << 6;
    const int baseline = padding + ascent;
    FT_UInt previous = 0;
    for (unsigned char c : text)
    {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous && index && FT_HAS_KERNING(face))
        {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x;
        }
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // bitmap_left shifts right from the pen, and bitmap_top is measured upwards from the
        // baseline, so it is subtracted.
        const int originX = static_cast<int>(pen >> 6) + slot->bitmap_left;
        const int originY = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
            {
                const int x = originX + static_cast<int>(col);
                const int y = originY + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                    continue;
                // Rows advance by pitch, and each byte is one 0..255 coverage value of the
                // rendered greyscale bitmap.
                const float v = bitmap.buffer[row * bitmap.pitch + col] / 255.f;
                float& cell = mask.values[static_cast<std::size_t>(y) * mask.width + x];
                // Overlapping glyphs are merged by maximum, so coverage never exceeds 1.
                cell = std::max(cell, v);
            }
        pen += slot->advance.x;
    }
    return mask;
}

} // namespace assetgen
