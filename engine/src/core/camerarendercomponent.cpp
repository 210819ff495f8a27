/*
 * Feeds the window's view from the owner on every update. The unrounded centre is kept in m_view,
 * so slow motion still adds up, and only the window sees the floored one.
 */
#include "camerarendercomponent.h"

#include "gameobject.h"

#include <cmath>
#include <utility>

CameraRenderComponent::CameraRenderComponent(std::shared_ptr<GameObject> owner,
                                             sf::RenderWindow& window, sf::View view)
    : IRenderComponent(std::move(owner), window), m_view(view), m_offset(view.getCenter())
{
}

bool CameraRenderComponent::init()
{
    return true;
}

void CameraRenderComponent::update(float)
{
    std::shared_ptr<GameObject> owner = getGameObject();
    if (!owner)
        return;
    const sf::Vector2f new_center = owner->getTransform().transformPoint(m_offset);
    m_view.setCenter(new_center);
    // Whole pixels keep the tiles from shimmering while the camera glides.
    sf::View view = m_view;
    // Floor, not truncation: (100.7, -3.2) becomes (100, -4).
    view.setCenter(std::floor(new_center.x), std::floor(new_center.y));
    m_window.setView(view);
}

void CameraRenderComponent::draw()
{
}
