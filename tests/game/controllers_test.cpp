#include "abilitycomponent.h"
#include "aibasicrangedcomponent.h"
#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "gameobjectmanager.h"
#include "inputmanager.h"
#include "playermovecomponent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

namespace
{

// The controllers keep their destination to themselves; these probes read it.
class AIProbe : public AIBasicRangedComponent
{
public:
    using AIBasicRangedComponent::AIBasicRangedComponent;
    sf::Vector2f destination() const { return m_destination; }
};

class PlayerProbe : public PlayerMoveComponent
{
public:
    using PlayerMoveComponent::PlayerMoveComponent;
    sf::Vector2f destination() const { return m_destination; }
};

// Characters put together by hand around one controller, with the components the
// controllers rely on: body, collider, stats, ability and its bar.
class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.create(sf::VideoMode(1920, 1080), "controller test");
        input->setWindow(&window);
        input->bind("right", sf::Keyboard::D, 0);
        input->bind("left", sf::Keyboard::A, 0);
        input->bind("up", sf::Keyboard::W, 0);
        input->bind("down", sf::Keyboard::S, 0);
        input->bind("castprimary", sf::Keyboard::E, 0);
        input->bind("dodge", sf::Keyboard::LShift, 0);
        releaseKeys();
        objects.init();
        sprites.init();
        GameObjectFactory::getInstance()->setSpriteManager(&sprites);
        CharacterCommandComponent::clearRegistry();
    }

    void TearDown() override
    {
        releaseKeys();
        input->setWindow(nullptr);
        CharacterCommandComponent::clearRegistry();
        sprites.shutdown();
        objects.shutdown();
    }

    void setKey(sf::Keyboard::Key key, bool down)
    {
        sf::Event event;
        event.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        event.key = {};
        event.key.code = key;
        input->process(event);
    }

    void releaseKeys()
    {
        for (auto key : {sf::Keyboard::D, sf::Keyboard::A, sf::Keyboard::W, sf::Keyboard::S,
                         sf::Keyboard::E, sf::Keyboard::LShift})
            setKey(key, false);
        input->update();
        input->update();
    }

    // A character whose controller is made by `makeController` (body, team) -> controller.
    template <typename Controller>
    std::shared_ptr<Controller> character(sf::Vector2f position, int team)
    {
        auto go = std::make_shared<GameObject>("probe" + std::to_string(made++));
        go->setPosition(position);
        auto body = std::make_shared<RigidBodyComponent>(go, b2_dynamicBody, true);
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        b2FixtureDef def;
        def.shape = &box;
        def.density = 1.f;
        def.friction = 0.95f;
        auto collider = std::make_shared<ColliderComponent>(go, body, def);
        auto bar = std::make_shared<SpriteRenderComponent>(go, window, "none");
        auto indicator = std::make_shared<SpriteRenderComponent>(go, window, "none");
        auto stats = std::make_shared<CharacterStatsComponent>(go, team, bar.get());
        std::shared_ptr<Controller> controller;
        if constexpr (std::is_same_v<Controller, PlayerProbe>)
            controller = std::make_shared<PlayerProbe>(go, *body, 0, *indicator);
        else
            controller = std::make_shared<Controller>(go, *body, team);
        auto ability = std::make_shared<AbilityComponent>(go, "placeholderpath", team, bar.get());
        for (std::shared_ptr<IComponent> component :
             {std::shared_ptr<IComponent>(collider), std::shared_ptr<IComponent>(body),
              std::shared_ptr<IComponent>(indicator), std::shared_ptr<IComponent>(stats),
              std::shared_ptr<IComponent>(controller), std::shared_ptr<IComponent>(ability),
              std::shared_ptr<IComponent>(bar)})
            go->addComponent(component);
        stats->init();
        controller->init();
        ability->init();
        CharacterCommandComponent::addToRegistry(controller);
        objects.addGameObject(go);
        return controller;
    }

    int abilitiesMade()
    {
        int count = 0;
        for (const auto& entry : objects.getGameObjects())
            count += entry.first.rfind("Ability", 0) == 0;
        return count;
    }

    // How many random fractions an action draws, found by where the sequence goes on.
    static int drawsBy(const std::function<void()>& action)
    {
        std::srand(77);
        action();
        const int next = std::rand();
        std::srand(77);
        for (int draws = 0; draws < 16; ++draws)
            if (std::rand() == next)
                return draws;
        return -1;
    }

    // A seed whose fractions pass `accept` (index of the draw, fraction) for the first n draws.
    static unsigned seedWhere(int n, const std::function<bool(int, float)>& accept)
    {
        for (unsigned seed = 1; seed < 100000; ++seed)
        {
            std::srand(seed);
            bool ok = true;
            for (int i = 0; i < n && ok; ++i)
                ok = accept(i, static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX));
            if (ok)
                return seed;
        }
        return 0;
    }

    static std::vector<float> fractions(unsigned seed, int n)
    {
        std::srand(seed);
        std::vector<float> result;
        for (int i = 0; i < n; ++i)
            result.push_back(static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX));
        return result;
    }

    sf::RenderWindow window;
    SpriteManager sprites{&window};
    GameObjectManager objects;
    InputManager* input = InputManager::getInstance();
    int made = 0;
};

TEST_F(ControllerTest, KeyboardDirectionsCombineAndCancel)
{
    auto player = character<PlayerProbe>({1000.f, 1000.f}, 0);
    sf::Mouse::setPosition({960, 540}, window);
    const float diagonal = 1000.f / std::sqrt(2.f);
    const struct
    {
        std::vector<sf::Keyboard::Key> keys;
        sf::Vector2f offset;
    } cases[] = {
        {{sf::Keyboard::D}, {1000.f, 0.f}},
        {{sf::Keyboard::W}, {0.f, -1000.f}},
        {{sf::Keyboard::D, sf::Keyboard::W}, {diagonal, -diagonal}},
        {{sf::Keyboard::A, sf::Keyboard::S}, {-diagonal, diagonal}},
        {{sf::Keyboard::D, sf::Keyboard::A}, {0.f, 0.f}},
        {{}, {0.f, 0.f}},
    };
    for (const auto& c : cases)
    {
        for (auto key : c.keys)
            setKey(key, true);
        input->update();
        const sf::Vector2f position = player->getPosition();
        player->update(0.f);
        EXPECT_NEAR(player->destination().x, position.x + c.offset.x, 0.01f);
        EXPECT_NEAR(player->destination().y, position.y + c.offset.y, 0.01f);
        releaseKeys();
    }
}

TEST_F(ControllerTest, HeldCastKeyCastsTowardTheMouseOncePerCooldownButNotAtTheCentre)
{
    auto player = character<PlayerProbe>({1000.f, 1000.f}, 0);
    auto owner = player->getGameObject();

    sf::Mouse::setPosition({960, 540}, window);
    setKey(sf::Keyboard::E, true);
    input->update();
    if (input->getMousePosition() != sf::Vector2f(960.f, 540.f))
        GTEST_SKIP() << "the pointer cannot be placed on this display";
    owner->update(0.1f);
    EXPECT_EQ(abilitiesMade(), 0) << "nothing is aimed at the exact centre";

    sf::Mouse::setPosition({1260, 540}, window);
    for (int i = 0; i < 10; ++i) // 1 s with the key held: one cast, the cooldown is 1.5 s
    {
        input->update();
        owner->update(0.1f);
    }
    EXPECT_EQ(abilitiesMade(), 1);
    for (int i = 0; i < 8; ++i) // the cooldown ends within these
    {
        input->update();
        owner->update(0.1f);
    }
    EXPECT_EQ(abilitiesMade(), 2);
}

TEST_F(ControllerTest, RepositionHoldsThePreferredDistanceOnItsOwnSide)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    character<PlayerProbe>({1600.f, 1000.f}, 0);
    // No turn: the second fraction is at most 0.2.
    const unsigned seed = seedWhere(2, [](int i, float r) { return i != 1 || r <= 0.2f; });
    ASSERT_NE(seed, 0u);
    const std::vector<float> r = fractions(seed, 3);

    std::srand(seed);
    ai->reposition();
    // Along the line: 0.75 to 1.25 times the reach (500) back from the enemy; sideways:
    // the last fraction, up to 0.4 times the reach.
    EXPECT_NEAR(ai->destination().x, 1600.f - 500.f * ((r[0] - 0.5f) * 0.5f + 1.f), 0.05f);
    EXPECT_NEAR(ai->destination().y, 1000.f - 400.f * (r[2] - 0.5f), 0.05f);
}

TEST_F(ControllerTest, WithoutAnEnemyTheFirstFractionMovesVerticallyTheSecondHorizontally)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    const std::vector<float> r = fractions(5, 2);
    std::srand(5);
    ai->reposition();
    // The wander range is twice 0.85 times the reach: 850.
    EXPECT_NEAR(ai->destination().x, 1000.f + r[1] * 850.f - 425.f, 0.05f);
    EXPECT_NEAR(ai->destination().y, 1000.f + r[0] * 850.f - 425.f, 0.05f);
}

TEST_F(ControllerTest, EachActionDrawsItsNumberOfFractions)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    EXPECT_EQ(drawsBy([&] { ai->reposition(); }), 2) << "wander";
    EXPECT_EQ(drawsBy([&] { ai->attack(); }), 1) << "attack without an enemy";

    auto enemy = character<PlayerProbe>({1000.f, 1000.f}, 0);
    EXPECT_EQ(drawsBy([&] { ai->reposition(); }), 0) << "enemy on the same spot";
    EXPECT_EQ(drawsBy([&] { ai->attack(); }), 1) << "enemy on the same spot";

    enemy->getGameObject()->setPosition(1600.f, 1000.f);
    EXPECT_EQ(drawsBy([&] { ai->attack(); }), 2) << "attack aimed at the enemy";
    const int turned = drawsBy([&] { ai->reposition(); });
    EXPECT_TRUE(turned == 3 || turned == 4) << turned;
}

TEST_F(ControllerTest, AttackCastsTowardTheEnemyWithinTheAimingError)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    character<PlayerProbe>({1000.f, 1600.f}, 0); // straight below
    auto owner = ai->getGameObject();
    auto ability = owner->getComponent<AbilityComponent>();
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        std::srand(seed);
        ai->attack();
        ability->update(0.f); // the ability was ready: the cast goes out now
        const CharacterStats stats = ability->getStats();
        const float angle = std::atan2(stats.velocity.y, stats.velocity.x) * 180.f / 3.1415927f;
        EXPECT_NEAR(angle, 90.f, 31.f) << "seed " << seed;
        ability->update(2.5f); // past any cooldown
    }
    EXPECT_EQ(abilitiesMade(), 20);
}

TEST_F(ControllerTest, ANewAICharacterAttacksInItsFirstUpdate)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    character<PlayerProbe>({1400.f, 1000.f}, 0);
    for (unsigned seed : {1u, 2u, 3u, 4u})
    {
        std::srand(seed);
        const int before = abilitiesMade();
        ai->getGameObject()->update(1.f / 60.f);
        EXPECT_EQ(abilitiesMade(), before + 1) << "seed " << seed;
        ai->getGameObject()->getComponent<AbilityComponent>()->update(3.f);
        ai = character<AIProbe>({1000.f, 1000.f}, 1);
    }
}

// The indicator, drawn alone: how many lit pixels lie in a band to the right of the
// player and in a band below it.
TEST_F(ControllerTest, IndicatorTurnsToTheMouseAndHidesAtTheCentre)
{
    auto go = std::make_shared<GameObject>("archer");
    go->setPosition(1000.f, 1000.f);
    auto body = std::make_shared<RigidBodyComponent>(go, b2_dynamicBody, true);
    auto indicator = std::make_shared<SpriteRenderComponent>(go, window, "../assets/indicator.png");
    indicator->getSprite().setTextureRect(sf::IntRect(0, 0, 500, 76));
    indicator->getSprite().setPosition(0.f, -38.f);
    auto control = std::make_shared<PlayerMoveComponent>(go, *body, 0, *indicator);
    go->addComponent(body);
    go->addComponent(indicator);
    go->addComponent(control);
    ASSERT_TRUE(indicator->init());

    sf::View view = window.getDefaultView();
    view.setCenter(1000.f, 1000.f);
    auto litBands = [&](sf::Vector2i mouse)
    {
        sf::Mouse::setPosition(mouse, window);
        control->update(0.f);
        window.setView(view);
        window.clear();
        indicator->draw();
        sf::Texture shot;
        shot.create(1920, 1080);
        shot.update(window);
        const sf::Image image = shot.copyToImage();
        auto lit = [&](int left, int top, int width, int height)
        {
            int count = 0;
            for (int y = top; y < top + height; ++y)
                for (int x = left; x < left + width; ++x)
                    count += image.getPixel(x, y) != sf::Color::Black;
            return count;
        };
        // The player stands at the window's centre, (960, 540).
        return std::make_pair(lit(980, 500, 460, 80), lit(920, 560, 80, 460));
    };

    sf::Mouse::setPosition({960, 540}, window);
    if (input->getMousePosition() != sf::Vector2f(960.f, 540.f))
        GTEST_SKIP() << "the pointer cannot be placed on this display";

    const auto right = litBands({1400, 540});
    EXPECT_GT(right.first, 1000);
    EXPECT_EQ(right.second, 0);
    const auto down = litBands({960, 1000});
    EXPECT_EQ(down.first, 0);
    EXPECT_GT(down.second, 1000);
    const auto centre = litBands({960, 540});
    EXPECT_EQ(centre.first + centre.second, 0) << "hidden at the centre";
}

} // namespace
