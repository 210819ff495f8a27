#pragma once

// A small arena for gameplay tests: the real managers over the shared Box2D world,
// stepped like the arena's frame (physics, objects, deferred deletion) at a fixed
// time step, without map, waves or camera.

#include "abilitycomponent.h"
#include "abilityinstancecomponent.h"
#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "debugdraw.h"
#include "eventbus.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "gameobjectmanager.h"
#include "itemcomponent.h"
#include "physicsmanager.h"
#include "projectilemovecomponent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"
#include "vectoralgebra2d.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// A controller that runs a test's hook each update before the steering of its base.
class TestController : public CharacterCommandComponent
{
public:
    using CharacterCommandComponent::CharacterCommandComponent;

    bool init() override { return true; }
    void update(float dt) override
    {
        if (hook)
            hook(dt);
        CharacterCommandComponent::update(dt);
    }

    float postFireTimer() const { return m_post_fire_timer; }

    std::function<void(float)> hook;
};

// The pieces of a character built the way the archetype builds one.
struct TestCharacter
{
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<TestController> controller;
    std::shared_ptr<CharacterStatsComponent> stats;
    std::shared_ptr<AbilityComponent> ability;
    std::shared_ptr<SpriteRenderComponent> health_bar;
    std::shared_ptr<SpriteRenderComponent> cooldown_bar;
};

// The classes of an object's components, in list order, by short names.
inline std::vector<std::string> componentKinds(const GameObject& object)
{
    std::vector<std::string> kinds;
    const auto components = object.getComponents<IComponent>();
    for (const std::shared_ptr<IComponent>& c : *components)
    {
        const IComponent& component = *c;
        const std::type_info& type = typeid(component);
        if (type == typeid(ColliderComponent))
            kinds.push_back("collider");
        else if (type == typeid(RigidBodyComponent))
            kinds.push_back("body");
        else if (type == typeid(SpriteRenderComponent))
            kinds.push_back("sprite");
        else if (type == typeid(Itemcomponent))
            kinds.push_back("item");
        else if (type == typeid(ProjectileMoveComponent))
            kinds.push_back("projectile");
        else if (type == typeid(AbilityInstanceComponent))
            kinds.push_back("ability instance");
        else
            kinds.push_back(type.name());
    }
    return kinds;
}

// The corners of a box fixture in pixels, in the body's frame: (left, top, right, bottom).
inline sf::FloatRect fixtureBox(const b2Fixture& fixture)
{
    const b2PolygonShape& polygon = static_cast<const b2PolygonShape&>(*fixture.GetShape());
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (int i = 0; i < polygon.m_count; ++i)
    {
        left = std::min(left, polygon.m_vertices[i].x * PhysicsManager::PIXELS_PER_METER);
        top = std::min(top, polygon.m_vertices[i].y * PhysicsManager::PIXELS_PER_METER);
        right = std::max(right, polygon.m_vertices[i].x * PhysicsManager::PIXELS_PER_METER);
        bottom = std::max(bottom, polygon.m_vertices[i].y * PhysicsManager::PIXELS_PER_METER);
    }
    return sf::FloatRect(left, top, right - left, bottom - top);
}

class GameplayWorld
{
public:
    static constexpr float frame = 1.f / 60.f;

    // open_window: a real (small) window, for tests that look at what sprites draw.
    explicit GameplayWorld(bool open_window = false) : m_sprite_manager(&m_window)
    {
        if (open_window)
            m_window.create(sf::VideoMode(400, 200), "gameplay test");
        m_objects.init();
        m_sprite_manager.init();
        m_physics.init();
        GameObjectFactory::getInstance()->setSpriteManager(&m_sprite_manager);
        m_debug_was_enabled = DebugDraw::getInstance()->isEnabled();
        DebugDraw::getInstance()->setEnabled(false);
    }

    ~GameplayWorld()
    {
        CharacterCommandComponent::clearRegistry();
        m_physics.shutdown();
        m_sprite_manager.shutdown();
        m_objects.shutdown();
        GameObjectFactory::getInstance()->setSpriteManager(nullptr);
        DebugDraw::getInstance()->draw(m_window);
        DebugDraw::getInstance()->setEnabled(m_debug_was_enabled);
    }

    GameplayWorld(const GameplayWorld&) = delete;
    GameplayWorld& operator=(const GameplayWorld&) = delete;

    // One arena frame: step and copy back, update every object, remove the marked ones.
    void step(float dt = frame)
    {
        m_physics.update(dt);
        EventBus::getInstance().update(dt);
        // Objects made during the walk (pick-ups, casts, projectiles) join the map.
        for (const std::shared_ptr<GameObject>& object : objects())
            object->update(dt);
        m_objects.update();
        // The overlay is off; drawing only drops what the bodies queued.
        DebugDraw::getInstance()->draw(m_window);
    }

    void run(float seconds, float dt = frame)
    {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            step(dt);
    }

    std::vector<std::shared_ptr<GameObject>> objects()
    {
        std::vector<std::shared_ptr<GameObject>> result;
        for (const auto& entry : m_objects.getGameObjects())
            result.push_back(entry.second);
        return result;
    }

    // The live objects whose id starts with the archetype name.
    std::vector<std::shared_ptr<GameObject>> objectsOf(const std::string& archetype)
    {
        std::vector<std::shared_ptr<GameObject>> result;
        for (const auto& entry : m_objects.getGameObjects())
            if (entry.first.compare(0, archetype.size(), archetype) == 0)
                result.push_back(entry.second);
        return result;
    }

    bool contains(const std::shared_ptr<GameObject>& object)
    {
        return m_objects.getGameObjects().count(object->get_id()) > 0;
    }

    // A character as the archetype makes it, with a test controller in place of the
    // player or AI control: solid 25 px box at the feet, then controller, bars, stats
    // and ability, in the archetype's order.
    TestCharacter makeCharacter(sf::Vector2f position, int team, bool with_ability = true)
    {
        GameObjectFactory& factory = *GameObjectFactory::getInstance();
        TestCharacter c;
        c.object = factory.createGameObject(position, "Character");
        c.body = std::make_shared<RigidBodyComponent>(c.object, b2_dynamicBody, true);
        auto collider =
            factory.createBoxCollider(sf::IntRect(-12, -14, 25, 25), c.object, c.body, false);
        c.object->addComponent(collider);
        c.object->addComponent(c.body);

        c.controller = std::make_shared<TestController>(c.object, *c.body, team);
        c.controller->setDestination(position);
        CharacterCommandComponent::addToRegistry(c.controller);
        c.object->addComponent(c.controller);

        c.health_bar =
            factory.createSpriteComponent("../assets/green.png", c.object, sf::IntRect(0, 0, 1, 1));
        c.health_bar->getSprite().setPosition(-0.5f, 1.f);
        c.object->addComponent(c.health_bar);
        c.cooldown_bar =
            factory.createSpriteComponent("../assets/cyan.png", c.object, sf::IntRect(0, 0, 1, 1));
        c.cooldown_bar->getSprite().setPosition(-0.5f, 2.f);
        c.object->addComponent(c.cooldown_bar);

        c.stats = std::make_shared<CharacterStatsComponent>(c.object, team, c.health_bar.get());
        c.object->addComponent(c.stats);
        if (with_ability)
        {
            c.ability = std::make_shared<AbilityComponent>(c.object, "placeholderpath", team,
                                                           c.cooldown_bar.get());
            c.object->addComponent(c.ability);
        }
        c.object->init();
        return c;
    }

    sf::RenderWindow& window() { return m_window; }

    // Draws one sprite alone into the open window and counts the lit pixels of the row y.
    int litPixelsInRow(SpriteRenderComponent& sprite, int y)
    {
        m_window.setView(m_window.getDefaultView());
        m_window.clear(sf::Color::Black);
        sprite.draw();
        sf::Texture texture;
        texture.create(m_window.getSize().x, m_window.getSize().y);
        texture.update(m_window);
        const sf::Image image = texture.copyToImage();
        int lit = 0;
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, static_cast<unsigned>(y)) != sf::Color::Black)
                ++lit;
        return lit;
    }
    SpriteManager& spriteManager() { return m_sprite_manager; }

private:
    sf::RenderWindow m_window; // Never opened: sprites need one to be built, not to load
    SpriteManager m_sprite_manager;
    GameObjectManager m_objects;
    PhysicsManager m_physics;
    bool m_debug_was_enabled = true;
};
