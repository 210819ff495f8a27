/*
 * Runs the arena on small hand-written TMX maps, each with one hostile feature, inside a throwaway
 * directory made for each test. SetUp builds a temporary root with bin and assets folders,
 * symlinks the game's PNG and TTF files into assets, writes a two-tile tileset picture and changes
 * into bin. TearDown returns to the starting directory and deletes the root. Each case writes
 * arena.tmx through writeMap and predicts the factory's next character ids with nextFactoryNumber
 * and fill. It then enters the arena under DiagnosticCapture, runs three frames, and checks the
 * captured error text and the resulting world.
 */
#include "arenafixture.h"

#include "collidercomponent.h"
#include "diagnosticcapture.h"
#include "gameobjectfactory.h"
#include "gameplayworld.h"
#include "physicsmanager.h"
#include "playermecomponent.h"
#include "rigidbodycomponent.h"
#include "tilelayerrendercomponent.h"

#include <SFML/Graphics/Image.hpp>
#include <box2d/box2d.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace
{

// Maps a player could make in the editor, each one small arena with one fault, played
// for a few frames by the real arena from a folder of its own. The sanitizers watch
// every frame's update and drawing.
class HostileMapTest : public ArenaFixture
{
protected:
    void SetUp() override
    {
        ArenaFixture::SetUp();
        // getcwd must succeed because TearDown changes back to m_previous and the assets path is
        // built from it; a path of 4096 bytes or more fails here.
        ASSERT_NE(getcwd(m_previous, sizeof m_previous), nullptr);
        char pattern[] = "/tmp/hostilemapXXXXXX";
        // mkdtemp rewrites the six X's in place, so pattern itself becomes the created directory's
        // path.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Every asset of the game but the map, which each case writes.
        const std::string assets = std::string(m_previous) + "/../assets";
        // The shell glob links only PNG and TTF files, so the assets folder has no arena.tmx until
        // writeMap creates one.
        ASSERT_EQ(std::system(("mkdir " + m_root + "/bin " + m_root + "/assets && ln -s " + assets +
                               "/*.png " + assets + "/*.ttf " + m_root + "/assets/")
                                  .c_str()),
                  0);
        sf::Image tiles;
        // With 64 px tiles, 128 x 64 holds two columns and one row, so only ids firstgid and
        // firstgid + 1 fall inside the picture.
        tiles.create(128, 64, sf::Color::Magenta); // two tiles of 64 px
        ASSERT_TRUE(tiles.saveToFile(m_root + "/assets/hostiletiles.png"));
        // From bin, the relative path ../assets reaches the files written under m_root.
        ASSERT_EQ(chdir((m_root + "/bin").c_str()), 0);
    }

    void TearDown() override
    {
        // The fixture is torn down first, while the temporary directory still exists.
        ArenaFixture::TearDown();
        EXPECT_EQ(chdir(m_previous), 0);
        // rm -rf removes the symlinks, not the real assets they point to.
        std::system(("rm -rf " + m_root).c_str());
    }

    // The arena's five tile layers of 4 x 4 cells; the cases fill in the rest.
    void writeMap(const std::string& tilesets, const std::string& background,
                  const std::string& objects)
    {
        // Each call truncates the file; the stream closes at the end of the method, so the map is
        // complete before enterArena reads it.
        std::ofstream map(m_root + "/assets/arena.tmx");
        map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<map version=\"1.10\" orientation=\"orthogonal\" width=\"4\" height=\"4\" "
               "tilewidth=\"64\" tileheight=\"64\">\n"
            << tilesets;
        // Every layer gets 16 cells for its 4 x 4 grid; only Background takes the case's cells,
        // the other four get zeros.
        for (const char* name :
             {"Background", "Mountains", "Environment", "Buildings_Actors", "Occlusion_top"})
        {
            const std::string cells =
                std::string(name) == "Background" ? background : "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
            map << "<layer name=\"" << name << "\" width=\"4\" height=\"4\"><data "
                << "encoding=\"csv\">" << cells << "</data></layer>\n";
        }
        // objects is inserted as raw XML, so a case can place several object elements or nested
        // properties.
        map << "<objectgroup name=\"Objects\">" << objects << "</objectgroup>\n</map>\n";
    }

    // The number the factory gives its next object.
    static int nextFactoryNumber()
    {
        // The probe uses up one factory number. substr(5) skips the first five characters and stoi
        // reads the number after them, so a probe numbered 12 makes this return 13. stoi throws if
        // no digits follow.
        const auto probe =
            GameObjectFactory::getInstance()->createGameObject(sf::Vector2f(), "Probe");
        return std::stoi(probe->get_id().substr(5)) + 1;
    }

    // "{0}" and "{1}" in text become the ids of the factory's next two characters.
    static std::string fill(std::string text, int next)
    {
        // k = 0 turns "{0}" into Character<next> and k = 1 turns "{1}" into Character<next+1>;
        // with next 13, "{1}" becomes "Character14".
        for (int k = 0; k < 2; ++k)
        {
            const std::string mark = "{" + std::to_string(k) + "}";
            // The search restarts from the front each time; this ends because a replacement never
            // contains a mark.
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), "Character" + std::to_string(next + k));
        }
        return text;
    }

    std::size_t backgroundTiles()
    {
        // at throws if no object is stored as TileMap. The result is 0 when no layer is named
        // Background.
        auto tilemap = arena->getGameObjectManager().getGameObjects().at("TileMap");
        const auto layers = tilemap->getComponents<TileLayerRenderComponent>();
        for (const auto& layer : *layers)
            if (layer->getLayer().name == "Background")
                return layer->getLayer().tiles.size();
        return 0;
    }

    // The size in pixels of the only fixture of an object's body, or (0, 0) without one.
    static sf::Vector2f fixtureSize(const GameObject& object)
    {
        // Only the first fixture in the body's list is measured. The object must have a
        // RigidBodyComponent, because its pointer is used without a check.
        const b2Fixture* fixture =
            object.getComponent<RigidBodyComponent>()->getBody()->GetFixtureList();
        if (!fixture)
            return sf::Vector2f();
        const sf::FloatRect box = fixtureBox(*fixture);
        return sf::Vector2f(box.width, box.height);
    }

    static bool isOnePixelSquare(sf::Vector2f size)
    {
        // The tolerance of 1e-3 absorbs float rounding in a side that should be exactly 1 px.
        return std::abs(size.x - 1.f) < 1e-3f && std::abs(size.y - 1.f) < 1e-3f;
    }

    // Static bodies of the world standing at a pixel position.
    static int staticBodiesAt(sf::Vector2f position)
    {
        int count = 0;
        // Every body in the world is checked, whatever its owner; positions are compared in pixels
        // within 0.01.
        for (b2Body* body = PhysicsManager::getWorld()->GetBodyList(); body; body = body->GetNext())
        {
            const sf::Vector2f at = PhysicsManager::toSfVector(body->GetPosition(), true);
            if (body->GetType() == b2_staticBody && std::abs(at.x - position.x) < 0.01f &&
                std::abs(at.y - position.y) < 0.01f)
                ++count;
        }
        return count;
    }

    // Root of the temporary tree; m_previous is the starting directory, restored in TearDown.
    std::string m_root;
    char m_previous[4096];
};

// firstgid 1 on the two-tile picture, so plainCells draws tiles 1, 2, 1, 2 across the top row and
// leaves the other twelve cells empty.
const char* const plainTileset = "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"64\" "
                                 "tileheight=\"64\"><image source=\"hostiletiles.png\"/></tileset>";
const char* const plainCells = "1,2,1,2,0,0,0,0,0,0,0,0,0,0,0,0";

TEST_F(HostileMapTest, MapsFromTheEditorNeverCrashTheArena)
{
    // "{0}" stands for the id of the first character the match makes, "{1}" for the next:
    // without characters on the map, the player and the first wave's enemy.
    const struct
    {
        const char* what;
        std::string tilesets;
        std::string background;
        std::string objects;
        std::string line; // expected on the error stream, "{0}" and "{1}" filled in
        // Runs after the three frames, while the arena is still the current state.
        std::function<void()> check;
    } cases[] = {
        {"a character placed with the point tool", plainTileset, plainCells,
         "<object id=\"1\" name=\"Dot\" type=\"Character\" x=\"3000\" y=\"3100\"><point/>"
         "<properties><property name=\"Texture\" value=\"necromancer.png\"/></properties>"
         "</object>",
         "{0} at (3000, 3100): collider box 0 x 0 px is too small for the physics, a side under 1 "
         "px "
         "becomes 1 px\n",
         [this]()
         {
             // Three characters: the map's Dot, the arena's player and the first wave's enemy.
             const auto all = objectsNamed(arena->getGameObjectManager(), "Character");
             ASSERT_EQ(all.size(), 3u) << "the map's, the player and the first enemy";
             int tiny = 0;
             for (const auto& character : all)
                 tiny += isOnePixelSquare(fixtureSize(*character));
             // Exactly one fixture is 1 x 1: the point object's zero-size box, with each side
             // raised to 1 px.
             EXPECT_EQ(tiny, 1);
         }},
        {"a character of 2 x 2 px", plainTileset, plainCells,
         "<object id=\"1\" name=\"Speck\" type=\"Character\" x=\"3000\" y=\"3100\" width=\"2\" "
         "height=\"2\"/>",
         "{0} at (3000, 3100): collider box 0 x 0 px is too small",
         [this]()
         { EXPECT_EQ(objectsNamed(arena->getGameObjectManager(), "Character").size(), 3u); }},
        {"a collider without area", plainTileset, plainCells,
         "<object id=\"1\" name=\"Flat\" type=\"Collider\" x=\"640\" y=\"320\" width=\"64\"/>",
         "Map object \"Flat\": collider 64 x 0 px has no area, made without a fixture\n",
         [this]()
         {
             // The zero-height collider is still stored under its name, but it has no
             // ColliderComponent and no fixture, so fixtureSize returns (0, 0).
             auto flat = arena->getGameObjectManager().getGameObjects().at("Flat");
             EXPECT_FALSE(flat->getComponent<ColliderComponent>());
             EXPECT_EQ(fixtureSize(*flat), sf::Vector2f());
         }},
        {"a collider named like the tile map", plainTileset, plainCells,
         "<object id=\"1\" name=\"TileMap\" type=\"Collider\" x=\"640\" y=\"320\" width=\"64\" "
         "height=\"64\"/>",
         "Game object with this m_id already exists TileMap\n",
         [this]()
         {
             // The collider took the id; the tile layers went with the map object.
             auto stored = arena->getGameObjectManager().getGameObjects().at("TileMap");
             EXPECT_TRUE(stored->getComponent<ColliderComponent>());
             EXPECT_FALSE(stored->getComponent<TileLayerRenderComponent>());
         }},
        {"a collider named like the player the arena makes next", plainTileset, plainCells,
         "<object id=\"1\" name=\"{0}\" type=\"Collider\" x=\"640\" y=\"320\" width=\"64\" "
         "height=\"64\"/>",
         "Game object with this m_id already exists {0}\n",
         [this]()
         {
             // The collider and the arena's player claim the same id. The player must survive, the
             // collider's static body must be gone, and no game-over picture may appear.
             EXPECT_TRUE(arena->getPlayer());
             EXPECT_EQ(staticBodiesAt(sf::Vector2f(640.f, 320.f)), 0) << "the collider went";
             EXPECT_TRUE(objectsNamed(arena->getGameObjectManager(), "Texture").empty())
                 << "no game-over";
         }},
        {"a collider named like the first wave's enemy", plainTileset, plainCells,
         "<object id=\"1\" name=\"{1}\" type=\"Collider\" x=\"640\" y=\"320\" width=\"64\" "
         "height=\"64\"/>",
         "Game object with this m_id already exists {1}\n",
         [this]()
         {
             // The enemy claims its id despite the map's collider, so the wave still holds one
             // enemy and no body stands at the collider's spot.
             EXPECT_EQ(enemies().size(), 1u);
             EXPECT_EQ(staticBodiesAt(sf::Vector2f(640.f, 320.f)), 0);
             EXPECT_TRUE(objectsNamed(arena->getGameObjectManager(), "Texture").empty());
         }},
        {"a collider named like a player-controlled character of the map", plainTileset, plainCells,
         "<object id=\"1\" name=\"Hero\" type=\"Character\" x=\"3000\" y=\"3100\" width=\"100\" "
         "height=\"100\"><properties><property name=\"InputPlayerIdx\" value=\"0\"/>"
         "</properties></object><object id=\"2\" name=\"{0}\" type=\"Collider\" x=\"640\" "
         "y=\"320\" width=\"64\" height=\"64\"/>",
         "Game object with this m_id already exists {0}\n",
         [this]()
         {
             // Counting PlayerMeComponent over all characters; a count of one means the map's
             // Hero, with InputPlayerIdx 0, did not become a second controlled player.
             int players = 0;
             for (const auto& character : objectsNamed(arena->getGameObjectManager(), "Character"))
                 players += character->getComponent<PlayerMeComponent>() != nullptr;
             EXPECT_EQ(players, 1) << "only the arena's own player";
             EXPECT_TRUE(objectsNamed(arena->getGameObjectManager(), "Texture").empty());
         }},
        {"cells with the editor's flip bits", plainTileset,
         "2147483649,3221225473,1,-2,0,0,0,0,0,0,0,0,0,0,0,0", "",
         "Layer Background: skipped 3 cells with the editor's flip bits (flipped tiles are not "
         "drawn)\n",
         [this]() { EXPECT_EQ(backgroundTiles(), 1u); }},
        {"a tileset starting at the lowest int",
         "<tileset firstgid=\"-2147483648\" name=\"tiles\" tilewidth=\"64\" tileheight=\"64\">"
         "<image source=\"hostiletiles.png\"/></tileset>",
         "-5,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "",
         "Layer Background: skipped 1 cells whose tile lies beyond its tileset's picture\n",
         [this]() { EXPECT_EQ(backgroundTiles(), 0u); }},
        {"ids far beyond and below the tileset",
         "<tileset firstgid=\"3\" name=\"tiles\" tilewidth=\"64\" tileheight=\"64\">"
         "<image source=\"hostiletiles.png\"/></tileset>",
         "3,4,5,1000000,536870911,1,2,0,0,0,0,0,0,0,0,0", "",
         "Layer Background: skipped 3 cells whose tile lies beyond its tileset's picture\n",
         [this]() { EXPECT_EQ(backgroundTiles(), 2u); }},
    };
    // The cases run in sequence in one fixture, so each one leaves the arena before the next map
    // is written.
    for (const auto& c : cases)
    {
        // Labels any failure inside this iteration with the case's description.
        SCOPED_TRACE(c.what);
        // Read before the map is written and the arena entered, because the map's characters and
        // the arena's player and enemy draw numbers from the same factory counter.
        const int next = nextFactoryNumber();
        writeMap(c.tilesets, c.background, fill(c.objects, next));
        // Captures only what entering the arena and the three frames report.
        DiagnosticCapture capture;
        enterArena();
        for (int i = 0; i < 3; ++i)
            frame(step);
        // A substring search, so the expected line may be a prefix of the full message, as in the
        // 2 x 2 case.
        EXPECT_NE(capture.errors().find(fill(c.line, next)), std::string::npos) << capture.errors();
        c.check();
        // Leaving the arena releases this match, so the next iteration enters a fresh one with its
        // own map.
        manager.setState(nullptr);
    }
}

// Nothing in the game stores an object under the player's id, but should anything do so,
// the player leaves the match as when it dies: its pictures leave their layers before
// it is destroyed, and the game-over follows.
TEST_F(HostileMapTest, ThePlayerReplacedUnderItsIdLeavesLikeADeadOne)
{
    writeMap(plainTileset, plainCells, "");
    enterArena();
    frame(step);
    // Holding a weak_ptr keeps the test from keeping the player alive, so expiry shows that the
    // game released it.
    std::weak_ptr<GameObject> player = arena->getPlayer();
    ASSERT_FALSE(player.expired());
    const std::string id = player.lock()->get_id();

    DiagnosticCapture capture;
    // A bare object with the player's id; addGameObject stores it in the player's place.
    auto stranger = std::make_shared<GameObject>(id);
    arena->getGameObjectManager().addGameObject(stranger);
    for (int i = 0; i < 3; ++i)
        frame(step);

    EXPECT_TRUE(player.expired());
    EXPECT_EQ(arena->getGameObjectManager().getGameObjects().at(id), stranger);
    // Expected like a death: one game-over picture, score text "Score: 0", and exactly one
    // assertion recorded in capture.
    EXPECT_EQ(objectsNamed(arena->getGameObjectManager(), "Texture").size(), 1u);
    EXPECT_EQ(arena->getText().getString().toAnsiString(), "Score: 0");
    EXPECT_EQ(capture.assertions().size(), 1u);
}

} // namespace
