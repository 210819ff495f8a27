#pragma once

#include "irendercomponent.h"

#include <SFML/Graphics/View.hpp>

// The camera: each update centres its view on the owner's transform applied to the
// view's initial centre and sets a copy, floored to whole pixels, on the window. Only
// the centre follows the owner; size, rotation and viewport stay as constructed.
class CameraRenderComponent : public IRenderComponent
{
public:
    CameraRenderComponent(std::shared_ptr<GameObject> owner, sf::RenderWindow& window,
                          sf::View view);
    virtual ~CameraRenderComponent() = default;

    bool init() override;
    void update(float dt) override;
    // Does nothing: the camera does its work in update().
    void draw() override;

    // The camera's own, unrounded view.
    const sf::View& getView() const { return m_view; }

private:
    sf::View m_view;       // Its centre moves with the owner; the window gets a floored copy
    sf::Vector2f m_offset; // The point, in the owner's local coordinates, the view centres on
};
