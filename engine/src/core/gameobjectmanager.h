#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;

// The game objects of one game state, keyed by id. Between init() and shutdown() it
// stores every object announced with a GameObjectCreateEvent. Objects marked for
// deletion are removed by the next update(), never at the moment they are marked.
// The manager does not update objects; its state walks getGameObjects() for that.
class GameObjectManager
{
public:
    GameObjectManager() = default;
    ~GameObjectManager();
    // Its bus registration captures this object's address.
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;

    // Starts listening for created objects. Call once per entry into the state.
    void init();

    // Stores the object under its id. An id already stored is reported and fails a
    // debug assertion; the object it held is then announced like a deleted one and the
    // new object takes its place.
    void addGameObject(const std::shared_ptr<GameObject>& game_object);

    // The object stored under the id, or an empty pointer (reported).
    std::shared_ptr<GameObject> getGameObject(const std::string& id);

    std::unordered_map<std::string, std::shared_ptr<GameObject>>& getGameObjects()
    {
        return m_game_objects;
    }

    // Announces each object that is marked when the call begins with a
    // GameObjectDeleteEvent, then erases it. Deletion listeners may add objects to
    // this manager meanwhile; those stay.
    void update();

    // Releases every object without announcing it and stops listening.
    void shutdown();

private:
    // Fires the object's GameObjectDeleteEvent, remembering it meanwhile so that its
    // listeners replacing it do not announce it a second time.
    void announceDeletion(const std::shared_ptr<GameObject>& game_object);
    bool isBeingAnnounced(const GameObject* game_object) const;

    std::unordered_map<std::string, std::shared_ptr<GameObject>> m_game_objects; // By id; shared
    std::list<unsigned long> m_listener_ids;     // Event-bus registrations made by init()
    std::vector<const GameObject*> m_announcing; // Deletion events being fired, innermost last
};
