/*
 * Bounds-checked lookup into an animation's ordered frame rectangles.
 */
#include "spritesheetanimation.h"

#include "diagnostics.h"

const sf::IntRect& SpriteSheetAnimation::getFrame(std::size_t n) const
{
    if (n >= m_frames.size())
    {
        // Static, so the returned reference stays valid after returning.
        static const sf::IntRect no_frame;
        diag::fail("engine/src/spritesheetanimation", 12, "Frame index out of range",
                   "n < m_frames.size()");
        return no_frame;
    }
    return m_frames[n];
}
