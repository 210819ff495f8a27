#include "abilitycomponent.h"
#include "aibasicrangedcomponent.h"
#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "gameobjectmanager.h"
#include "inputmanager.h"
#include "keyevents.h"
#include "playermovecomponent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

namespace
{

// The controllers keep their steering state to themselves; these probes read it.
class AIProbe : public AIBasicRangedComponent
{
public:
    using AIBasicRangedComponent::AIBasicRangedComponent;
    sf::Vector2f destination() const { return m_destination; }
    bool dodgeAsked() { return m_dodge_requested || isDodging(); }
    // As if the last update had found the character away from its destination.
    void setOnTheWay() { m_arrived = false; }
};

class PlayerProbe : public PlayerMoveComponent
{
public:
    using PlayerMoveComponent::PlayerMoveComponent;
    sf::Vector2f destination() const { return m_destination; }
    bool dodgeAsked() { return m_dodge_requested || isDodging(); }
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
        for (const char* action : {"right", "left", "up", "down", "castprimary", "dodge"})
            input->unbind(action, 0);
        input->unbind("right", 1);
        input->setWindow(nullptr);
        // The factory must not keep pointing at this fixture's sprite manager.
        GameObjectFactory::getInstance()->setSpriteManager(nullptr);
        CharacterCommandComponent::clearRegistry();
        sprites.shutdown();
        objects.shutdown();
    }

    void setKey(sf::Keyboard::Key key, bool down) { sendKeyEvent(key, down); }

    void releaseKeys()
    {
        for (auto key : {sf::Keyboard::D, sf::Keyboard::A, sf::Keyboard::W, sf::Keyboard::S,
                         sf::Keyboard::E, sf::Keyboard::LShift, sf::Keyboard::Right})
            setKey(key, false);
        input->update();
        input->update();
    }

    // A character steered by Controller; a player reads the keys of input_index.
    template <typename Controller>
    std::shared_ptr<Controller> character(sf::Vector2f position, int team, int input_index = 0)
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
            controller = std::make_shared<PlayerProbe>(go, *body, input_index, *indicator);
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

    // How many fractions each action draws in turn, the generator seeded once before the first.
    static std::vector<int> drawsEach(unsigned seed,
                                      const std::vector<std::function<void()>>& actions)
    {
        const std::vector<float> sequence = fractions(seed, 64);
        std::vector<int> draws;
        std::size_t position = 0;
        std::srand(seed);
        for (const std::function<void()>& action : actions)
        {
            action();
            // The next fraction tells where the sequence stands; then go back to there.
            const float next = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
            const auto found = std::find(sequence.begin() + position, sequence.end(), next);
            const auto at = static_cast<std::size_t>(found - sequence.begin());
            draws.push_back(static_cast<int>(at - position));
            position = at;
            std::srand(seed);
            for (std::size_t i = 0; i < position; ++i)
                std::rand();
        }
        return draws;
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

// "dodge" counts while it is held, not only in the frame it goes down, and asks for a
// dodge whether the player moves or not.
TEST_F(ControllerTest, HeldDodgeKeyAsksForADodge)
{
    const struct
    {
        std::vector<sf::Keyboard::Key> keys;
        bool dodge;
    } cases[] = {
        {{sf::Keyboard::LShift}, true},
        {{sf::Keyboard::LShift, sf::Keyboard::D}, true},
        {{sf::Keyboard::D}, false},
    };
    for (const auto& c : cases)
    {
        auto player = character<PlayerProbe>({1000.f, 1000.f}, 0);
        for (auto key : c.keys)
            setKey(key, true);
        input->update();
        input->update(); // Held, no longer newly pressed
        player->update(0.01f);
        EXPECT_EQ(player->dodgeAsked(), c.dodge) << c.keys.size() << " keys";
        releaseKeys();
    }
}

// A player of input index 1 moves with the keys of player 1, not those of player 0.
TEST_F(ControllerTest, KeyboardReadsTheBindingsOfItsOwnInputIndex)
{
    input->bind("right", sf::Keyboard::Right, 1);
    auto player = character<PlayerProbe>({1000.f, 1000.f}, 0, 1);
    sf::Mouse::setPosition({960, 540}, window);
    const struct
    {
        sf::Keyboard::Key key;
        float offset;
    } cases[] = {{sf::Keyboard::D, 0.f}, {sf::Keyboard::Right, 1000.f}};
    for (const auto& c : cases)
    {
        setKey(c.key, true);
        input->update();
        player->update(0.f);
        EXPECT_NEAR(player->destination().x, 1000.f + c.offset, 0.01f) << c.key;
        releaseKeys();
    }
}

// The first fraction of a decision picks its branch; a fraction equal to a threshold
// takes the branch below it. The character stands arrived, 600 px left of its enemy,
// its attack timer running.
TEST_F(ControllerTest, DecisionBranchesAndTheirThresholds)
{
    // Seeds whose first fraction is exactly a threshold, found by search.
    const unsigned at_half = 13946515u, at_fifth = 5566775u, at_tenth = 48082266u;
    ASSERT_EQ(fractions(at_half, 1)[0], 0.5f) << "another generator: search new seeds";
    ASSERT_EQ(fractions(at_fifth, 1)[0], 0.2f);
    ASSERT_EQ(fractions(at_tenth, 1)[0], 0.1f);
    auto justAbove = [](float threshold)
    { return seedWhere(1, [=](int, float r) { return r > threshold && r < threshold + 0.01f; }); };

    enum class Goes
    {
        Nowhere,      // Keeps its destination
        AroundEnemy,  // Repositions near the enemy
        StraightAtIt, // The enemy's position
    };
    const struct
    {
        unsigned seed;
        bool aims;
        Goes goes;
        bool dodges;
    } cases[] = {
        {justAbove(0.5f), true, Goes::Nowhere, false},
        {at_half, false, Goes::AroundEnemy, false},
        {justAbove(0.2f), false, Goes::AroundEnemy, false},
        {at_fifth, false, Goes::AroundEnemy, true},
        {justAbove(0.1f), false, Goes::AroundEnemy, true},
        {at_tenth, false, Goes::StraightAtIt, false},
        {seedWhere(1, [](int, float r) { return r < 0.05f; }), false, Goes::StraightAtIt, false},
    };
    const sf::Vector2f enemy_position(1600.f, 1000.f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(fractions(c.seed, 1)[0]);
        CharacterCommandComponent::clearRegistry();
        auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
        ai->attack(); // No enemy yet: only the attack timer starts (2 to 4 s)
        character<PlayerProbe>(enemy_position, 0);
        std::srand(c.seed);
        ai->update(1.f / 60.f);

        const sf::Vector2f aim =
            ai->getGameObject()->getComponent<AbilityComponent>()->getStats().velocity;
        EXPECT_EQ(aim != sf::Vector2f(), c.aims);
        const sf::Vector2f destination = ai->destination();
        const float from_enemy =
            std::hypot(destination.x - enemy_position.x, destination.y - enemy_position.y);
        switch (c.goes)
        {
        case Goes::Nowhere:
            EXPECT_EQ(destination, sf::Vector2f());
            break;
        case Goes::AroundEnemy: // Up to 1.25 times the reach along, 0.4 times across
            EXPECT_GT(from_enemy, 0.f);
            EXPECT_LE(from_enemy, 825.f);
            break;
        case Goes::StraightAtIt:
            EXPECT_EQ(destination, enemy_position);
            break;
        }
        EXPECT_EQ(ai->dodgeAsked(), c.dodges);
    }
}

// Slower than 20 px/s on its way for more than 0.2 s, the character is stuck and decides
// in every update until a repositioning decision clears that. After deciding to attack
// it waits out the decision timer, repositions once when the timer falls below 0, and
// decides again in the next update. Without an enemy a repositioning wanders (2 fractions).
TEST_F(ControllerTest, StuckCharacterDecidesAndRepositionsOnceAfterItsWait)
{
    auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
    ai->setDestination({5000.f, 1000.f});
    ai->setOnTheWay();
    b2Body* body = ai->getGameObject()->getComponent<RigidBodyComponent>()->getBody();
    auto update = [&]
    {
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        ai->update(0.1f);
    };
    // Fractions in order: attack timer; decision (attack); its wait (0.3 to 0.4 of 0.7 s:
    // below 0 after three count-downs); attack timer; wander, twice; decision (walk at
    // the enemy: there is none).
    const unsigned seed = seedWhere(7,
                                    [](int i, float r) {
                                        return (i != 1 || r > 0.5f) &&
                                               (i != 2 || (r > 0.3f && r < 0.4f)) &&
                                               (i != 6 || r <= 0.1f);
                                    });
    ASSERT_NE(seed, 0u);
    const std::vector<int> draws =
        drawsEach(seed, {[&] { ai->attack(); }, update, update, update, update, update, update,
                         update, update, update});
    // Stuck for 0.1, 0.2 (not more than 0.2), 0.3 s; then the decision to attack, the
    // wait, one repositioning, and the next decision.
    EXPECT_EQ(draws, (std::vector<int>{1, 0, 0, 0, 3, 0, 0, 0, 2, 1}));
}

// The attack timer attacks when it falls to exactly 0, not while it is above.
TEST_F(ControllerTest, AttackTimerAttacksAtZero)
{
    const unsigned seed = 3;
    const float timer = 4.f - 2.f * fractions(seed, 1)[0]; // As attack() sets it
    const struct
    {
        float dt;
        int draws; // An attack without an enemy draws one fraction
    } cases[] = {{timer, 1}, {std::nextafter(timer, 0.f), 0}};
    for (const auto& c : cases)
    {
        auto ai = character<AIProbe>({1000.f, 1000.f}, 1);
        ai->setDestination({5000.f, 1000.f});
        ai->setOnTheWay(); // Not arrived, not stuck: no decision
        std::srand(seed);
        ai->attack();
        EXPECT_EQ(drawsBy([&] { ai->update(c.dt); }), c.draws) << c.dt;
    }
}

} // namespace
