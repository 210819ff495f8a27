#pragma once

#include "icomponent.h"

#include <SFML/System/Vector2.hpp>

#include <memory>

class GameObject;

// Makes its object follow another: each update puts the owner at the source's position
// plus an offset. Only the position is copied; the follower does not keep the source alive
// and stays where it was once the source is gone.
class TransformCopyComponent : public IComponent
{
public:
    TransformCopyComponent(std::shared_ptr<GameObject> owner, std::shared_ptr<GameObject> source);
    virtual ~TransformCopyComponent() = default;

    bool init() override;
    void update(float dt) override;

    void setOffset(const sf::Vector2f& offset) { m_offset = offset; }

private:
    std::weak_ptr<GameObject> m_source; // The object to follow
    sf::Vector2f m_offset;              // Added to the source's position
    bool m_enabled = true;              // While false, update() does nothing
};
