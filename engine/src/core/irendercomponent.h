#pragma once

#include "icomponent.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

class GameObject;

// A component that draws into the game's window. It is not drawn by its game object:
// the sprite manager calls draw() once a frame for the components on the layers of its
// layer order (and for its camera), and nothing else calls it.
class IRenderComponent : public IComponent
{
public:
    IRenderComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window);
    virtual ~IRenderComponent() = default;

    virtual void draw() = 0;

protected:
    sf::RenderWindow& m_window; // Owned by Game, which outlives every component
};
