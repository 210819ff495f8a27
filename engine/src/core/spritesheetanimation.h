#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstddef>
#include <vector>

// The frames of one animation: rectangles, in playing order, on one sprite-sheet texture.
class SpriteSheetAnimation
{
public:
    SpriteSheetAnimation() = default;

    void appendFrame(const sf::IntRect& frame) { m_frames.push_back(frame); }
    // Keeps the texture's address; the texture must outlive this animation's players.
    void setSheetTexture(const sf::Texture& texture) { m_sheet_texture = &texture; }
    const sf::Texture* getSheetTexture() const { return m_sheet_texture; }
    std::size_t getFrameCount() const { return m_frames.size(); }
    // @param n must be below getFrameCount(); past the end an empty rectangle is returned
    // after a failed assertion.
    const sf::IntRect& getFrame(std::size_t n) const;

private:
    std::vector<sf::IntRect> m_frames;            // Texture pixels of the sheet
    const sf::Texture* m_sheet_texture = nullptr; // The sheet; not owned
};
