/*
 * Builds characters through the factory singleton, backed by a sprite manager on a window that is
 * never opened and by a fresh object manager. It checks how the control kind picks team,
 * controller components and command registry entry, and what the factory does without a sprite
 * manager. It also checks where the pictures, bars and collider sit, and the random bonus that
 * enemies draw. Order matters: SetUp initialises both managers before handing the sprite manager
 * to the factory. TearDown shuts them down, empties the command registry and detaches the factory
 * again. drawsBy tells how many std::rand values a step used, by replaying the seeded sequence.
 */
#include "abilitycomponent.h"
#include "aibasicrangedcomponent.h"
#include "charactercommandcomponent.h"
#include "characterstatscomponent.h"
#include "collidercomponent.h"
#include "diagnosticcapture.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "gameobjectmanager.h"
#include "gameplayworld.h"
#include "playermecomponent.h"
#include "playermovecomponent.h"
#include "rigidbodycomponent.h"
#include "spritemanager.h"
#include "spriterendercomponent.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class CharacterArchetypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        objects.init();
        sprites.init();
        GameObjectFactory::getInstance()->setSpriteManager(&sprites);
    }

    // The registry is cleared and the factory detached so that nothing from this test survives
    // into the next one through the singletons.
    void TearDown() override
    {
        sprites.shutdown();
        objects.shutdown();
        CharacterCommandComponent::clearRegistry();
        GameObjectFactory::getInstance()->setSpriteManager(nullptr);
    }

    std::shared_ptr<GameObject> make(const std::string& control,
                                     sf::IntRect rect = {0, 0, 100, 100})
    {
        // Every character stands at (640, 480) with the necromancer picture; rect picks the frame,
        // by default the whole 100 x 100 picture.
        return GameObjectFactory::getInstance()->createCharacter(
            {640.f, 480.f}, "../assets/necromancer.png", rect, control);
    }

    // Seeds 99, runs the action, then takes the next rand value. It reseeds and finds that value
    // among the first eight draws; the index is how many draws the action used. For example, two
    // draws make the next value the third in the sequence, so the result is 2. More than seven
    // draws gives -1.
    static int drawsBy(const std::function<void()>& action)
    {
        std::srand(99);
        action();
        const int next = std::rand();
        std::srand(99);
        for (int draws = 0; draws < 8; ++draws)
            if (std::rand() == next)
                return draws;
        return -1;
    }

    // Declared before sprites, so the window exists when the sprite manager is built with its
    // address.
    sf::RenderWindow window; // never opened: nothing is drawn here
    SpriteManager sprites{&window};
    GameObjectManager objects;
};

TEST_F(CharacterArchetypeTest, ControlKindChoosesTeamControllerAndRegistryEntry)
{
    const struct
    {
        const char* control;
        std::size_t components;
        int team;
        bool player;
        bool ai;
    } cases[] = {
        {"PlayerControlled", 13, 0, true, false},
        {"BasicRanged", 11, 1, false, true},
        {"basicRanged", 10, 0, false, false},
        {"", 10, 0, false, false},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so the registry size counts only this case's character.
        CharacterCommandComponent::clearRegistry();
        auto character = make(c.control);
        ASSERT_TRUE(character) << c.control;
        EXPECT_EQ(character->get_id().rfind("Character", 0), 0u);
        EXPECT_EQ(character->getComponents<IComponent>()->size(), c.components) << c.control;
        EXPECT_EQ(character->getComponent<CharacterStatsComponent>()->getTeam(), c.team);
        EXPECT_EQ(static_cast<bool>(character->getComponent<PlayerMoveComponent>()), c.player);
        EXPECT_EQ(static_cast<bool>(character->getComponent<PlayerMeComponent>()), c.player);
        EXPECT_EQ(static_cast<bool>(character->getComponent<AIBasicRangedComponent>()), c.ai);
        const auto registry = CharacterCommandComponent::getRegistry();
        // The registry may not exist at all; a player or an AI character each adds exactly one
        // entry.
        EXPECT_EQ(registry ? registry->size() : 0u, (c.player || c.ai) ? 1u : 0u) << c.control;
        EXPECT_TRUE(objects.getGameObjects().count(character->get_id()));
    }
}

// Without a sprite manager there is no character to make: nothing is announced,
// registered or drawn, and the caller gets an empty pointer.
TEST_F(CharacterArchetypeTest, NoSpriteManagerNoCharacter)
{
    // SetUp attached the sprite manager, so it is removed here for this test only.
    GameObjectFactory::getInstance()->setSpriteManager(nullptr);
    CharacterCommandComponent::clearRegistry();
    for (const char* control : {"PlayerControlled", "BasicRanged"})
    {
        DiagnosticCapture capture;
        // Zero draws: an enemy is refused before it draws its bonus.
        EXPECT_EQ(drawsBy([&] { EXPECT_FALSE(make(control)) << control; }), 0) << control;
        // The failure is recorded exactly once, as the one assertion text, for each control kind.
        EXPECT_EQ(capture.assertions(), (std::vector<std::string>{"m_sprite_manager != nullptr"}));
        EXPECT_TRUE(objects.getGameObjects().empty()) << control;
        const auto registry = CharacterCommandComponent::getRegistry();
        EXPECT_TRUE(!registry || registry->empty()) << control;
    }
}

TEST_F(CharacterArchetypeTest, PicturesBarsAndColliderSitAroundTheFeet)
{
    auto player = make("PlayerControlled");
    auto list = player->getComponents<SpriteRenderComponent>();
    const std::vector<std::shared_ptr<SpriteRenderComponent>> pictures(list->begin(), list->end());
    ASSERT_EQ(pictures.size(), 7u); // indicator, shadow, body, four bars

    const auto& indicator = pictures[0]->getSprite();
    EXPECT_EQ(indicator.getTextureRect(), sf::IntRect(0, 0, 500, 76)) << "long side along the aim";
    // With the 76-pixel-high arrow lifted by 38, its middle row sits on the character's origin.
    EXPECT_EQ(indicator.getPosition(), sf::Vector2f(0.f, -38.f));
    EXPECT_EQ(pictures[1]->getSprite().getPosition(), sf::Vector2f(-32.f, -38.f));
    // The 100 x 100 body is centred across and stands with its bottom edge on the origin, at the
    // feet.
    EXPECT_EQ(pictures[2]->getSprite().getPosition(), sf::Vector2f(-50.f, -100.f));
    EXPECT_EQ(pictures[2]->getSprite().getTextureRect(), sf::IntRect(0, 0, 100, 100));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sprites.getLayer(pictures[i].get()), "Actors");
    for (int i = 3; i < 7; ++i)
    {
        EXPECT_EQ(sprites.getLayer(pictures[i].get()), "Occlusion_bottom");
        EXPECT_EQ(pictures[i]->getSprite().getTextureRect(), sf::IntRect(0, 0, 1, 1));
        // The bars are 1 x 1 pixel pictures; the first two sit at y = 1 and the last two at y = 2.
        EXPECT_EQ(pictures[i]->getSprite().getPosition(), sf::Vector2f(-0.5f, i < 5 ? 1.f : 2.f));
    }

    b2Body* body = player->getComponent<RigidBodyComponent>()->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    const b2Fixture* fixture = player->getComponent<ColliderComponent>()->getFixture();
    ASSERT_NE(fixture, nullptr);
    EXPECT_FALSE(fixture->IsSensor());
    const sf::FloatRect box = fixtureBox(*fixture);
    // (-12, -14, 25, 25) pixels: a 25-pixel square around the feet.
    EXPECT_NEAR(box.left, -12.f, 1e-3);
    EXPECT_NEAR(box.top, -14.f, 1e-3);
    // Right edge 13 and bottom edge 11 make the box 25 pixels wide and 25 high, a quarter of the
    // 100-pixel picture.
    EXPECT_NEAR(box.left + box.width, 13.f, 1e-3);
    EXPECT_NEAR(box.top + box.height, 11.f, 1e-3);
}

TEST_F(CharacterArchetypeTest, OnlyEnemiesDrawAnEvenChanceOfABonusThatMovesAllFourTogether)
{
    EXPECT_EQ(drawsBy([&] { make("PlayerControlled"); }), 0);
    // An unknown control kind, like the player, uses no random draws.
    EXPECT_EQ(drawsBy([&] { make("Scarecrow"); }), 0);

    int withBonus = 0;
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        std::srand(seed);
        auto enemy = make("BasicRanged");
        const CharacterStats bonus = enemy->getComponent<CharacterStatsComponent>()->getStats();
        // f is recovered from the speed bonus. For example, f = 0.5 means speed 150, spread -25,
        // cooldown 0.5 and fuse 0.275.
        const float f = bonus.projectile_speed / 300.f;
        EXPECT_LE(std::abs(f), 1.f);
        EXPECT_NEAR(bonus.spread, -50.f * f, 1e-3f);
        EXPECT_NEAR(bonus.cooldown, f, 1e-4f);
        EXPECT_NEAR(bonus.fuse, 0.55f * f, 1e-4f);
        EXPECT_EQ(bonus.damage, 0.f);
        withBonus += bonus.projectile_speed != 0.f;

        // The AI reads its reach after the bonus is in place.
        const CharacterStats stats = enemy->getComponent<AbilityComponent>()->getStats();
        // The ability's speed is a base of 500 plus the bonus, so f = 0.5 gives 650.
        EXPECT_NEAR(stats.projectile_speed, 500.f + 300.f * f, 1e-3f);
    }
    // An even chance over 40 seeds should land well inside 5 to 35.
    EXPECT_GT(withBonus, 5);
    EXPECT_LT(withBonus, 35);
}

// The first fraction opens the bonus only above 0.5; the second maps 0 to 1 onto
// f = -1 to 1. The seeds were found by search; the assertions check that this
// generator still gives their fractions.
TEST_F(CharacterArchetypeTest, BonusGateAndTheEndsOfItsRange)
{
    const struct
    {
        unsigned seed;
        bool bonus;
        float f;
    } cases[] = {
        {13946515u, false, 0.f},  // First fraction exactly 0.5
        {106249131u, true, 1.f},  // Above 0.5, then 1
        {303182306u, true, -1.f}, // Above 0.5, then (nearly) 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seed);
        std::srand(c.seed);
        const float first = CharacterCommandComponent::random01();
        const float second = CharacterCommandComponent::random01();
        // The seeds depend on this C library's std::rand; if the fractions drift, the assertion
        // asks for new seeds instead of testing wrong ends.
        ASSERT_TRUE(c.bonus ? first > 0.5f : first == 0.5f) << "search new seeds";
        if (c.bonus)
        {
            ASSERT_TRUE(c.f > 0.f ? second == 1.f : second < 1e-8f) << "search new seeds";
        }

        std::srand(c.seed);
        auto enemy = make("BasicRanged");
        const CharacterStats bonus = enemy->getComponent<CharacterStatsComponent>()->getStats();
        // Exact equality holds because f is exactly 0, 1 or -1 at these ends; f = 0 leaves every
        // stat at zero.
        EXPECT_EQ(bonus.projectile_speed, 300.f * c.f);
        EXPECT_EQ(bonus.spread, -50.f * c.f);
        EXPECT_EQ(bonus.cooldown, c.f);
        EXPECT_EQ(bonus.fuse, 0.55f * c.f);
        EXPECT_EQ(bonus.damage, 0.f);
        EXPECT_EQ(bonus.velocity, sf::Vector2f());
    }
}

TEST_F(CharacterArchetypeTest, A64PixelPictureGivesASmallerFootprint)
{
    auto character = make("", {0, 0, 64, 64});
    auto list = character->getComponents<SpriteRenderComponent>();
    auto it = list->begin();
    ++it; // the shadow comes first, then the body
    EXPECT_EQ((*it)->getSprite().getPosition(), sf::Vector2f(-32.f, -64.f));
    const sf::FloatRect box =
        fixtureBox(*character->getComponent<ColliderComponent>()->getFixture());
    // (-8, -9, 16, 16)
    EXPECT_NEAR(box.left, -8.f, 1e-3);
    EXPECT_NEAR(box.top, -9.f, 1e-3);
    EXPECT_NEAR(box.left + box.width, 8.f, 1e-3);
    // 16 pixels of 64 keeps the quarter-width footprint seen with the 100-pixel picture (25 of
    // 100).
    EXPECT_NEAR(box.top + box.height, 7.f, 1e-3);
}

} // namespace
