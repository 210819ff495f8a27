#pragma once

#include "irendercomponent.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <string>

// One picture, loaded from a file into a texture of its own and shown through a sprite.
// A point of the picture passes, in order, through the sprite's own transformable, the
// local transform, the parent transform and the owning object's transform; gameplay code
// scales bars through the local transform and turns the aiming indicator through both.
class SpriteRenderComponent : public IRenderComponent
{
public:
    // Nothing is loaded before init().
    SpriteRenderComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window,
                          std::string path);
    virtual ~SpriteRenderComponent() = default;

    // Loads the picture. A texture rectangle set on the sprite before stays in force; a
    // sprite whose rectangle was never set shows the whole picture.
    // @return false (and a line on sf::err()) when the picture cannot be read.
    bool init() override;
    void update(float dt) override;
    // Draws nothing while hidden or once the owner is marked for deletion.
    void draw() override;

    sf::Sprite& getSprite() { return m_sprite; }
    void setLocalTransform(const sf::Transform& transform) { m_local_transform = transform; }
    const sf::Transform& getLocalTransform() const { return m_local_transform; }
    void setParentTransform(const sf::Transform& transform) { m_parent_transform = transform; }
    void setVisible(bool visible) { m_visible = visible; }
    // The owner's position; (0, 0) once the owner is gone.
    sf::Vector2f getPosition() const;

private:
    std::string m_path;               // Opened unchanged, e.g. "../assets/archer.png"
    sf::Texture m_texture;            // This component's own copy of the picture
    sf::Sprite m_sprite;              // Callers may move, turn or crop it through getSprite()
    sf::Transform m_local_transform;  // Applied right after the sprite's own transformable
    sf::Transform m_parent_transform; // Applied after the local transform, before the owner's
    bool m_visible = true;
};
