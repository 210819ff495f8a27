/*
 * Loads a sprite-sheet picture into a texture on init and reports the owner's position; update and
 * draw leave the carried animation untouched, so nothing is shown.
 */
#include "spriteanimationcomponent.h"

#include "gameobject.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <utility>

SpriteAnimationComponent::SpriteAnimationComponent(std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<AnimatedSprite> sprite_animation,
                                                   sf::RenderWindow& window, std::string path)
    : IRenderComponent(std::move(owner), window), m_path(std::move(path)),
      m_sprite_animation(std::move(sprite_animation))
{
}

bool SpriteAnimationComponent::init()
{
    sf::Image image;
    // The file is read through an sf::Image first, so an unreadable file is reported before the
    // texture is touched.
    if (!image.loadFromFile(m_path))
    {
        sf::err() << "Could not load texture from " << m_path << std::endl;
        return false;
    }
    m_texture.loadFromImage(image);
    return true;
}

void SpriteAnimationComponent::update(float)
{
}

void SpriteAnimationComponent::draw()
{
}

sf::Vector2f SpriteAnimationComponent::getPosition() const
{
    std::shared_ptr<GameObject> owner = getGameObject();
    // An empty owner yields (0, 0) instead of being dereferenced.
    return owner ? owner->getPosition() : sf::Vector2f();
}
