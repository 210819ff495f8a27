/*
 * Turns a sprite-sheet animation into one textured quad. setFrame writes the quad's corners and
 * texture coordinates from a frame rectangle. update gathers elapsed time, steps the frame index
 * and calls setFrame with the carried time kept. draw hands the quad to the target with the sheet
 * texture under the sprite's transform. The quad spans (0, 0) to the frame's size, so origin and
 * position act on frame pixels.
 */
#include "animatedsprite.h"

#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>

AnimatedSprite::AnimatedSprite(sf::Time frame_time, bool paused, bool looping)
    : m_frame_time(frame_time), m_paused(paused), m_looping(looping)
{
}

void AnimatedSprite::setAnimation(const SpriteSheetAnimation& animation)
{
    // Only the address is kept, so the animation must stay alive for as long as it is set here.
    m_sheet_animation = &animation;
    m_texture = animation.getSheetTexture();
    m_current_frame = 0;
    setFrame(m_current_frame);
}

void AnimatedSprite::play(const SpriteSheetAnimation& animation)
{
    // Compared by address: playing the same object again resumes from the current frame and time.
    if (getAnimation() != &animation)
        setAnimation(animation);
    play();
}

void AnimatedSprite::stop()
{
    // Unlike pause, this goes through setFrame's default reset_time, which also zeroes the time
    // spent.
    m_paused = true;
    m_current_frame = 0;
    setFrame(m_current_frame);
}

void AnimatedSprite::setColor(const sf::Color& color)
{
    // setFrame rewrites only positions and texture coordinates, so the tint lasts across frame
    // changes.
    for (sf::Vertex& vertex : m_vertices)
        vertex.color = color;
}

void AnimatedSprite::setFrame(std::size_t new_frame, bool reset_time)
{
    // An animation without that frame leaves the quad as it was.
    if (m_sheet_animation && new_frame < m_sheet_animation->getFrameCount())
    {
        // Example: a frame at (64, 0) of 32 x 48 gives corners (0, 0), (0, 48), (32, 48), (32, 0)
        // and texture x from 64.0001 to 96.0001.
        const sf::IntRect rect = m_sheet_animation->getFrame(new_frame);
        const float width = static_cast<float>(rect.width);
        const float height = static_cast<float>(rect.height);
        // The small shift keeps the sampler off the neighbouring frame's last column.
        const float left = static_cast<float>(rect.left) + 0.0001f;
        const float right = left + width;
        const float top = static_cast<float>(rect.top);
        const float bottom = top + height;

        m_vertices[0].position = sf::Vector2f(0.f, 0.f);
        m_vertices[1].position = sf::Vector2f(0.f, height);
        m_vertices[2].position = sf::Vector2f(width, height);
        m_vertices[3].position = sf::Vector2f(width, 0.f);

        m_vertices[0].texCoords = sf::Vector2f(left, top);
        m_vertices[1].texCoords = sf::Vector2f(left, bottom);
        m_vertices[2].texCoords = sf::Vector2f(right, bottom);
        m_vertices[3].texCoords = sf::Vector2f(right, top);
    }
    if (reset_time)
        m_current_time = sf::Time::Zero;
}

void AnimatedSprite::update(sf::Time delta_time)
{
    if (m_paused || !m_sheet_animation)
        return;
    m_current_time += delta_time;
    // Example with 100 ms frames: 30 ms held plus a 250 ms update is 280 ms, which moves on one
    // frame and keeps 280 mod 100 = 80 ms.
    if (m_current_time < m_frame_time)
        return;

    // One frame at most per update, however long it was; the rest carries over. A frame
    // time of zero or less would divide by zero: every update then moves on one frame.
    if (m_frame_time > sf::Time::Zero)
        m_current_time =
            sf::microseconds(m_current_time.asMicroseconds() % m_frame_time.asMicroseconds());
    else
        m_current_time = sf::Time::Zero;

    if (m_current_frame + 1 < m_sheet_animation->getFrameCount())
    {
        ++m_current_frame;
    }
    else
    {
        // An animation with no frames also lands here and stays on frame 0.
        m_current_frame = 0;
        if (!m_looping)
            m_paused = true;
    }
    // false keeps the remainder just carried over.
    setFrame(m_current_frame, false);
}

sf::FloatRect AnimatedSprite::getLocalBounds() const
{
    if (!m_sheet_animation || m_current_frame >= m_sheet_animation->getFrameCount())
        return sf::FloatRect();
    const sf::IntRect rect = m_sheet_animation->getFrame(m_current_frame);
    return sf::FloatRect(0.f, 0.f, std::abs(static_cast<float>(rect.width)),
                         std::abs(static_cast<float>(rect.height)));
}

sf::FloatRect AnimatedSprite::getGlobalBounds() const
{
    // With rotation this is the axis-aligned box around the turned frame.
    return getTransform().transformRect(getLocalBounds());
}

void AnimatedSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!m_sheet_animation || !m_texture)
        return;
    // Combining with the incoming transform lets a parent's transform apply on top of the sprite's
    // own.
    states.transform *= getTransform();
    states.texture = m_texture;
    target.draw(m_vertices, 4, sf::Quads, states);
}
