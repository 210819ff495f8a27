/*
 * Each update moves the owner to a weakly held source object's position plus a fixed offset.
 */
#include "transformcopycomponent.h"

#include "gameobject.h"

#include <utility>

TransformCopyComponent::TransformCopyComponent(std::shared_ptr<GameObject> owner,
                                               std::shared_ptr<GameObject> source)
    : IComponent(std::move(owner)), m_source(source)
{
}

bool TransformCopyComponent::init()
{
    return true;
}

void TransformCopyComponent::update(float)
{
    std::shared_ptr<GameObject> src = m_source.lock();
    if (!src || !m_enabled)
        return;
    std::shared_ptr<GameObject> go = getGameObject();
    if (!go)
        return;
    // The position is set first, then the offset added: a source at (100, 50) with offset (0, -20)
    // puts the owner at (100, 30).
    go->setPosition(src->getPosition());
    go->move(m_offset);
}
