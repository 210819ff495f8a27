#include "spriterendercomponent.h"

#include "gameobject.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/Err.hpp>

#include <utility>

SpriteRenderComponent::SpriteRenderComponent(std::shared_ptr<GameObject> owner,
                                             sf::RenderWindow& window, std::string path)
    : IRenderComponent(std::move(owner), window), m_path(std::move(path))
{
}

bool SpriteRenderComponent::init()
{
    sf::Image image;
    if (!image.loadFromFile(m_path))
    {
        sf::err() << "Could not load texture from " << m_path << std::endl;
        return false;
    }
    // A refusal here is reported by SFML itself; the sprite then simply shows nothing.
    m_texture.loadFromImage(image);
    // Without resetting: SFML fills in the whole picture only when no rectangle was set.
    m_sprite.setTexture(m_texture, false);
    return true;
}

void SpriteRenderComponent::update(float)
{
}

void SpriteRenderComponent::draw()
{
    if (!m_visible)
        return;
    std::shared_ptr<GameObject> owner = getGameObject();
    if (!owner || owner->isMarkedForDelete())
        return;
    sf::RenderStates states;
    states.transform = owner->getTransform() * m_parent_transform * m_local_transform;
    m_window.draw(m_sprite, states);
}

sf::Vector2f SpriteRenderComponent::getPosition() const
{
    std::shared_ptr<GameObject> owner = getGameObject();
    return owner ? owner->getPosition() : sf::Vector2f();
}
