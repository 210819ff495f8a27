#pragma once

#include "animatedsprite.h"
#include "irendercomponent.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <memory>
#include <string>

// The shell meant to carry a sprite-sheet animation on a game object: it loads its
// picture but neither advances nor draws the animation yet.
class SpriteAnimationComponent : public IRenderComponent
{
public:
    SpriteAnimationComponent(std::shared_ptr<GameObject> owner,
                             std::shared_ptr<AnimatedSprite> sprite_animation,
                             sf::RenderWindow& window, std::string path);
    virtual ~SpriteAnimationComponent() = default;

    // @return false (and a line on sf::err()) when the picture cannot be read.
    bool init() override;
    void update(float dt) override;
    void draw() override;

    // The owner's position; (0, 0) once the owner is gone.
    sf::Vector2f getPosition() const;

private:
    std::string m_path;                                 // The sheet picture's file
    sf::Texture m_texture;                              // Loaded by init()
    std::shared_ptr<AnimatedSprite> m_sprite_animation; // The animation it carries
    sf::Transform m_transform;
    bool m_visible = true;
};
