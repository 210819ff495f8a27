#include "gameobjectmanager.h"

#include "diagnostics.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectcreateevent.h"
#include "gameobjectdeleteevent.h"

#include <algorithm>
#include <vector>

namespace
{
const char* const source = "engine/src/gameobjectmanager";
const int duplicate_id_line = 29;
const int missing_id_line = 41;
} // namespace

GameObjectManager::~GameObjectManager()
{
    // A state may be destroyed without being left (at program end): the bus must not
    // keep calling into a manager that is gone.
    for (unsigned long id : m_listener_ids)
        EventBus::getInstance().removeListener(id);
}

void GameObjectManager::init()
{
    const unsigned long id = EventBus::getInstance().addListener(
        GameObjectCreateEvent::eventType,
        [this](std::shared_ptr<IEvent> event)
        {
            auto go_create_event = std::static_pointer_cast<GameObjectCreateEvent>(event);
            addGameObject(go_create_event->getData());
        });
    m_listener_ids.push_back(id);
}

void GameObjectManager::addGameObject(const std::shared_ptr<GameObject>& game_object)
{
    const std::string id = game_object->get_id();
    auto it = m_game_objects.find(id);
    if (it != m_game_objects.end())
    {
        const std::string message = "Game object with this m_id already exists " + id;
        diag::fail(source, duplicate_id_line, message.c_str(),
                   "m_game_objects.find(game_object->get_id()) == m_game_objects.end()");

        // The object that goes must leave the sprite manager and every other listener as
        // a deleted one does, or they keep pointing into it. Its listeners may store
        // objects here meanwhile, even under this id, so the entry is looked up again.
        std::shared_ptr<GameObject> replaced = it->second;
        while (replaced != game_object && !isBeingAnnounced(replaced.get()))
        {
            announceDeletion(replaced);
            it = m_game_objects.find(id);
            if (it == m_game_objects.end() || it->second == replaced)
                break;
            replaced = it->second;
        }
    }
    m_game_objects[id] = game_object;
}

std::shared_ptr<GameObject> GameObjectManager::getGameObject(const std::string& id)
{
    auto it = m_game_objects.find(id);
    if (it == m_game_objects.end())
    {
        const std::string message = "Could not find gameobject with m_id " + id;
        diag::report(source, missing_id_line, message.c_str());
        return nullptr;
    }
    return it->second;
}

void GameObjectManager::update()
{
    // Deletion listeners may add objects, which can rehash the map under a walk, so
    // the marked objects are collected first. Most frames mark nothing and so
    // allocate nothing here.
    std::vector<std::shared_ptr<GameObject>> marked;
    for (const auto& entry : m_game_objects)
    {
        if (entry.second->isMarkedForDelete())
            marked.push_back(entry.second);
    }

    for (auto& pending : marked)
    {
        std::shared_ptr<GameObject> game_object = std::move(pending);
        // An object replaced since the update began was announced by its replacement.
        auto it = m_game_objects.find(game_object->get_id());
        if (it == m_game_objects.end() || it->second != game_object)
            continue;
        announceDeletion(game_object);

        // Erase only the entry that still holds this object: a listener may have
        // put another object under the same id, and that one stays.
        it = m_game_objects.find(game_object->get_id());
        const bool stored = it != m_game_objects.end() && it->second == game_object;
        // Drop our share first, so an object nobody else holds is destroyed by the erase.
        game_object.reset();
        if (stored)
            m_game_objects.erase(it);
    }
}

void GameObjectManager::announceDeletion(const std::shared_ptr<GameObject>& game_object)
{
    m_announcing.push_back(game_object.get());
    EventBus::getInstance().fireEvent(std::make_shared<GameObjectDeleteEvent>(game_object));
    m_announcing.pop_back();
}

bool GameObjectManager::isBeingAnnounced(const GameObject* game_object) const
{
    return std::find(m_announcing.begin(), m_announcing.end(), game_object) != m_announcing.end();
}

void GameObjectManager::shutdown()
{
    // Released from a moved-out map, so destructors that touch this manager see a
    // valid (empty) one.
    auto released = std::move(m_game_objects);
    m_game_objects.clear();
    released.clear();

    for (unsigned long id : m_listener_ids)
        EventBus::getInstance().removeListener(id);
    m_listener_ids.clear();
}
