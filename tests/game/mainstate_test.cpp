/*
 * Tests the arena state, MainState, through ArenaFixture: spawn-point thresholds, wave growth and
 * scoring, how screen-change keys are ordered and timed, the game-over after the player dies, and
 * what entering or leaving a screen registers and releases. Most tests enter the arena, advance
 * time with frame, press keys with setKey or tap, and read the title, help and arena screens' game
 * object managers. A screen change is requested in one update and applied at the next. Loops end
 * each round with manager.setState(nullptr), so the next round enters a new match.
 */
#include "arenafixture.h"

#include "charactercommandcomponent.h"
#include "debugdraw.h"
#include "diagnosticcapture.h"
#include "eventbus.h"
#include "gameobjectcreateevent.h"
#include "playermecomponent.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace
{

using ArenaTest = ArenaFixture;

// The thresholds are strict: 0.75 itself falls to the second point while 0.7500001 stays with the
// first, and 0.25 and 0 both give the last point.
TEST(MainStateSpawnPoint, ThresholdsAreStrictlyAbove)
{
    const struct
    {
        float fraction;
        sf::Vector2f point;
    } cases[] = {
        {1.f, {3250.f, 1290.f}},   {0.7500001f, {3250.f, 1290.f}},
        {0.75f, {1300.f, 3270.f}}, {0.5000001f, {1300.f, 3270.f}},
        {0.5f, {3250.f, 5230.f}},  {0.2500001f, {3250.f, 5230.f}},
        {0.25f, {5230.f, 3260.f}}, {0.f, {5230.f, 3260.f}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainState::spawnPoint(c.fraction), c.point) << "fraction " << c.fraction;
}

TEST_F(ArenaTest, FirstUpdateSendsWaveTwoWithOneEnemyAtTheDrawnSpawnPoint)
{
    // Each seed's first fraction lands in another quarter of the spawn table.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        enterArena();
        EXPECT_EQ(arena->getWave(), 1);
        EXPECT_TRUE(enemies().empty());

        // The seed's first rand value is turned into a fraction the same way, then the seed is
        // reset so the arena's first update draws that same value.
        std::srand(seed);
        const float fraction = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
        std::srand(seed);
        frame(step);

        // The first update moves the wave from 1 to 2 and spawns its single enemy.
        EXPECT_EQ(arena->getWave(), 2);
        const auto wave = enemies();
        ASSERT_EQ(wave.size(), 1u) << "seed " << seed;
        EXPECT_EQ(wave[0]->getPosition(), MainState::spawnPoint(fraction)) << "seed " << seed;
        manager.setState(nullptr);
    }
}

TEST_F(ArenaTest, WavesGrowAndEnemiesRemovedInOneUpdateCountAtOnce)
{
    enterArena();
    frame(step);
    int expectedScore = 0;
    for (int wave = 2; wave <= 10; ++wave)
    {
        ASSERT_EQ(arena->getWave(), wave);
        auto current = enemies();
        const int count = static_cast<int>(current.size());
        // wave / 5 + 1 enemies: waves 2 to 4 have one, 5 to 9 have two, and wave 10 has three.
        ASSERT_EQ(count, wave / 5 + 1) << "wave " << wave;
        for (const auto& enemy : current)
            kill(enemy);
        current.clear();

        frame(step); // removed, counted and replaced in this one update
        // Enemies killed together are all counted in one update; wave 5's two enemies add 2 to the
        // score.
        expectedScore += count;
        EXPECT_EQ(arena->getScore(), expectedScore) << "after wave " << wave;
    }
    EXPECT_EQ(arena->getWave(), 11);
}

TEST_F(ArenaTest, NothingElseHappensInAnUpdateThatRequestsAScreenChange)
{
    enterArena();
    frame(1.f); // exactly one second: inputs still ignored
    const auto enemy = enemies().at(0);
    const sf::Vector2f playerPosition = arena->getPlayer()->getPosition();
    const std::size_t objectCount = arena->getGameObjectManager().getGameObjects().size();
    // The enemy is killed and also marked for delete, so that update would have both a death and a
    // deletion to handle.
    kill(enemy);
    enemy->markForDelete();

    // Escape is pressed in the same update, so the screen change takes priority over everything
    // else.
    setKey(sf::Keyboard::Escape, true);
    frame(step);
    EXPECT_EQ(arena->getScore(), 0);
    EXPECT_EQ(arena->getWave(), 2);
    EXPECT_EQ(arena->getPlayer()->getPosition(), playerPosition);
    EXPECT_EQ(arena->getGameObjectManager().getGameObjects().size(), objectCount)
        << "no deletions, no pick-up and no new wave in that update";
    EXPECT_TRUE(title->getGameObjectManager().getGameObjects().empty());

    frame(step); // the change is applied here
    EXPECT_TRUE(arena->getGameObjectManager().getGameObjects().empty());
    // Title holds two objects once entered: its picture and its camera.
    EXPECT_EQ(title->getGameObjectManager().getGameObjects().size(), 2u);
}

TEST_F(ArenaTest, ScreenChangeInputsAreTestedInOrderExitHelpTitle)
{
    const struct
    {
        std::vector<sf::Keyboard::Key> keys;
        const char* target;
    } cases[] = {
        {{sf::Keyboard::Escape}, "TitleState"},
        {{sf::Keyboard::L}, "TitleState"},
        {{sf::Keyboard::F11}, "HelpState"},
        {{sf::Keyboard::Escape, sf::Keyboard::F11}, "TitleState"},
        {{sf::Keyboard::F11, sf::Keyboard::L}, "HelpState"},
    };
    // Escape wins over F11 and F11 wins over L, so the expected target depends only on the
    // highest-ranked key held.
    for (const auto& c : cases)
    {
        enterArena();
        // After one full second the next update's timer is above 1, so the keys count.
        frame(1.f);
        for (sf::Keyboard::Key key : c.keys)
            setKey(key, true);
        // The first update makes the request and the second applies it.
        frame(step);
        frame(step);
        // Releasing all keys means the next round's arena does not start with a key already held.
        releaseAllKeys();
        const bool toHelp = std::string(c.target) == "HelpState";
        EXPECT_EQ(help->getGameObjectManager().getGameObjects().empty(), !toHelp) << c.target;
        EXPECT_EQ(title->getGameObjectManager().getGameObjects().empty(), toHelp) << c.target;
        manager.setState(nullptr);
    }
}

TEST_F(ArenaTest, APressAtExactlyOneSecondIsIgnoredAndTheNextPressCounts)
{
    enterArena();
    frame(0.5f);
    setKey(sf::Keyboard::F11, true);
    frame(0.5f); // timer == 1.0
    // Held since the press at exactly 1.0, F11 is not a new press, so the arena stays.
    frame(step); // still held: not a new press
    frame(step);
    EXPECT_TRUE(help->getGameObjectManager().getGameObjects().empty());
    EXPECT_FALSE(arena->getGameObjectManager().getGameObjects().empty());

    // Releasing first lets the next tap register as a new press.
    setKey(sf::Keyboard::F11, false);
    frame(step);
    tap(sf::Keyboard::F11);
    frame(step);
    EXPECT_FALSE(help->getGameObjectManager().getGameObjects().empty());
}

TEST_F(ArenaTest, PlayerDeathShowsOneGameOverWithTheScoreAndANewMatchStartsAfresh)
{
    // Two matches, scoring 1 and then 2, show that re-entering resets score and wave.
    for (int match = 0; match < 2; ++match)
    {
        enterArena();
        EXPECT_EQ(arena->getScore(), 0);
        EXPECT_EQ(arena->getWave(), 1);
        frame(step);
        for (int i = 0; i < match + 1; ++i)
        {
            kill(enemies().at(0));
            frame(step);
        }
        ASSERT_EQ(arena->getScore(), match + 1);

        ASSERT_TRUE(arena->getPlayer());
        const sf::Vector2f lastPosition = arena->getPlayer()->getPosition();
        // The picture and the score text are placed from the player's last position; the text sits
        // 20 px right of it and 150 px below.
        kill(arena->getPlayer());
        frame(step);
        frame(step);

        EXPECT_FALSE(arena->getPlayer()) << "the player's object is gone";
        const auto pictures = objectsNamed(arena->getGameObjectManager(), "Texture");
        ASSERT_EQ(pictures.size(), 1u) << "match " << match;
        EXPECT_EQ(pictures[0]->getPosition(), lastPosition);
        EXPECT_EQ(arena->getText().getString().toAnsiString(),
                  "Score: " + std::to_string(match + 1));
        EXPECT_EQ(arena->getText().getPosition(), lastPosition + sf::Vector2f(20.f, 150.f));

        // Leave for the title screen and come back: a new match.
        frame(1.f);
        // Escape leads to the title screen; the next enterArena starts the following match.
        tap(sf::Keyboard::Escape);
        frame(step);
    }
}

TEST_F(ArenaTest, ScoreZeroShowsTheDigitZero)
{
    enterArena();
    frame(step);
    // Dying with no kills still writes the digit: "Score: 0".
    kill(arena->getPlayer());
    frame(step);
    EXPECT_EQ(arena->getText().getString().toAnsiString(), "Score: 0");
}

TEST_F(ArenaTest, LeavingTheArenaReleasesTheMatchWithoutAGameOver)
{
    enterArena();
    frame(step);
    std::weak_ptr<GameObject> player = arena->getPlayer();
    DiagnosticCapture capture;
    // Switching straight to title, with no input, must release every object and clear the score
    // text.
    manager.setState(title.get());
    EXPECT_TRUE(player.expired());
    EXPECT_TRUE(arena->getGameObjectManager().getGameObjects().empty());
    EXPECT_EQ(arena->getText().getString().toAnsiString(), "");
    // Game objects, render layers, physics and the death listener: six registrations.
    std::size_t removed = 0;
    // Each search starts one past the last hit, so every occurrence is counted once.
    for (std::size_t at = 0;
         (at = capture.errors().find("Removed m_listener", at)) != std::string::npos; ++at)
        ++removed;
    EXPECT_EQ(removed, 6u);
    // Passes when the registry is absent or empty.
    EXPECT_FALSE(CharacterCommandComponent::getRegistry() &&
                 !CharacterCommandComponent::getRegistry()->empty());
}

TEST_F(ArenaTest, HelpAndTitleVisitsLeaveNothingBehind)
{
    enterArena();
    for (int visit = 0; visit < 3; ++visit)
    {
        for (GameState* screen :
             {static_cast<GameState*>(help.get()), static_cast<GameState*>(title.get())})
        {
            // Enabled before entering, so the check below shows that entering a screen switches
            // debug drawing off.
            DebugDraw::getInstance()->setEnabled(true);
            // Title prints TITLESTATE on entry; help prints nothing.
            testing::internal::CaptureStdout();
            manager.setState(screen);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out, screen == title.get() ? "TITLESTATE\n" : "");
            EXPECT_FALSE(DebugDraw::getInstance()->isEnabled()) << "entering switches it off";
            GameObjectManager& objects = screen == title.get() ? title->getGameObjectManager()
                                                               : help->getGameObjectManager();
            EXPECT_EQ(objects.getGameObjects().size(), 2u) << "the picture and the camera";
            frame(step);

            DiagnosticCapture capture;
            // Returning to the arena must empty the screen just left and remove its three
            // listeners.
            manager.setState(arena.get());
            EXPECT_TRUE(objects.getGameObjects().empty());
            std::size_t removed = 0;
            for (std::size_t at = 0;
                 (at = capture.errors().find("Removed m_listener", at)) != std::string::npos; ++at)
                ++removed;
            EXPECT_EQ(removed, 3u) << "game objects and both render-layer listeners";

            // A left screen hears no more announcements.
            EventBus::getInstance().fireEvent(std::make_shared<GameObjectCreateEvent>(
                std::make_shared<GameObject>("stray" + std::to_string(visit))));
            // An object-create event fired after leaving adds nothing to the left screen's
            // manager.
            EXPECT_TRUE(objects.getGameObjects().empty());
        }
    }
}

TEST_F(ArenaTest, ScreensReturnToANewMatchOnSelectAfterTheirFirstSecond)
{
    enterArena();
    // 1.5 s puts the arena past its first second, so F11 counts.
    frame(1.5f);
    tap(sf::Keyboard::F11);
    frame(step);
    ASSERT_FALSE(help->getGameObjectManager().getGameObjects().empty());

    tap(sf::Keyboard::Space); // within the first second: ignored
    frame(step);
    EXPECT_FALSE(help->getGameObjectManager().getGameObjects().empty());

    // After another second, help is past its own first second, so Space returns to a new match at
    // wave 1 with a player.
    frame(1.f);
    tap(sf::Keyboard::Space);
    frame(step);
    EXPECT_TRUE(help->getGameObjectManager().getGameObjects().empty());
    EXPECT_EQ(arena->getWave(), 1);
    EXPECT_TRUE(arena->getPlayer());
}

TEST_F(ArenaTest, WithoutAReadableMapTheArenaStaysBlackAndStillAnswersExit)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // nullptr means no map file at all; the second content is broken XML.
    for (const char* content : {static_cast<const char*>(nullptr), "<map width=\"oops"})
    {
        char pattern[] = "/tmp/nomapXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string root = pattern;
        // Unlike the fixture, this test builds its own tree with no symlinked assets, so nothing
        // can be loaded.
        ASSERT_EQ(system(("mkdir -p " + root + "/bin " + root + "/assets").c_str()), 0);
        if (content)
            std::ofstream(root + "/assets/arena.tmx") << content;
        ASSERT_EQ(chdir((root + "/bin").c_str()), 0);

        DiagnosticCapture capture;
        enterArena();
        EXPECT_NE(capture.errors().find(
                      "engine/src/mainstate Line: 40 Could not load tilemap ../assets/arena.tmx\n"),
                  std::string::npos)
            << capture.errors();

        // 70 frames are enough for a full second to pass, so any wave logic that needed a map
        // would have run.
        for (int i = 0; i < 70; ++i)
            frame(step);
        // The only assertion recorded is the missing tilemap.
        EXPECT_EQ(capture.assertions(), std::vector<std::string>{"tilemap != nullptr"})
            << "nothing else fails while the black arena runs";
        sf::Texture shot;
        ASSERT_TRUE(shot.create(1920, 1080));
        shot.update(game.getWindow());
        const sf::Image image = shot.copyToImage();
        // Samples every 30th pixel in both directions; every sample must be black.
        for (unsigned y = 0; y < 1080; y += 30)
            for (unsigned x = 0; x < 1920; x += 30)
                ASSERT_EQ(image.getPixel(x, y), sf::Color::Black) << x << ", " << y;
        EXPECT_EQ(arena->getWave(), 1) << "no match without a map";

        // Exit still works while the arena is black: the title screen is entered with its two
        // objects.
        tap(sf::Keyboard::Escape);
        frame(step);
        EXPECT_EQ(title->getGameObjectManager().getGameObjects().size(), 2u);
        manager.setState(nullptr);
        // Goes back to the starting directory before deleting the tree the arena worked in.
        ASSERT_EQ(chdir(previous), 0);
        system(("rm -rf " + root).c_str());
    }
}

} // namespace
