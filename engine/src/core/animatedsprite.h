#pragma once

#include "spritesheetanimation.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Time.hpp>

#include <cstddef>

// Plays a SpriteSheetAnimation: shows one frame at a time as a textured quad, moving on
// by at most one frame per update once the frame time has passed. A looping animation
// starts over after its last frame; any other pauses itself there, showing its first frame.
// The animation and its texture are referred to, not owned.
class AnimatedSprite : public sf::Drawable, public sf::Transformable
{
public:
    AnimatedSprite(sf::Time frame_time, bool paused, bool looping);
    virtual ~AnimatedSprite() = default;

    // Starts over at the first frame of `animation`.
    void setAnimation(const SpriteSheetAnimation& animation);
    const SpriteSheetAnimation* getAnimation() const { return m_sheet_animation; }
    void setFrameTime(sf::Time time) { m_frame_time = time; }
    sf::Time getFrameTime() const { return m_frame_time; }
    void play() { m_paused = false; }
    // Plays `animation`; it starts over only when it is not the one already set.
    void play(const SpriteSheetAnimation& animation);
    void pause() { m_paused = true; }
    // Pauses and rewinds to the first frame.
    void stop();
    void setLooping(bool looping) { m_looping = looping; }
    bool isLooping() const { return m_looping; }
    bool isPlaying() const { return !m_paused; }
    void setColor(const sf::Color& color);
    // Shows frame `new_frame` without making it the current frame.
    void setFrame(std::size_t new_frame, bool reset_time = true);
    void update(sf::Time delta_time);
    // (0, 0, |width|, |height|) of the current frame; empty without an animation.
    sf::FloatRect getLocalBounds() const;
    sf::FloatRect getGlobalBounds() const;

    // The current frame and the time spent on it so far.
    std::size_t getCurrentFrame() const { return m_current_frame; }
    sf::Time getCurrentTime() const { return m_current_time; }
    const sf::Vertex* getVertices() const { return m_vertices; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    const SpriteSheetAnimation* m_sheet_animation = nullptr; // Being played; not owned
    sf::Time m_frame_time;                                   // How long each frame is shown
    sf::Time m_current_time;                                 // Spent on the current frame so far
    std::size_t m_current_frame = 0;
    bool m_paused;
    bool m_looping;                         // Start over after the last frame
    const sf::Texture* m_texture = nullptr; // The sheet of the current animation; not owned
    sf::Vertex m_vertices[4];               // The quad of the frame shown
};
