/*
 * Runs a match. init loads the arena map, makes the player character and a camera that follows it,
 * and hands the sprite manager to the factory. update checks the screen-change keys, then steps
 * physics, the event bus and every object, and finally removes deleted objects and tops up the
 * enemies. Enemies are tracked by weak pointers, so each one whose object is destroyed scores one
 * point, and an empty list starts the next wave. A delete-event listener notices the player's
 * object going and shows the game-over picture with the score; init and exit pair up through
 * m_entered, which the destructor also checks.
 */
#include "mainstate.h"

#include "camerarendercomponent.h"
#include "charactercommandcomponent.h"
#include "debugdraw.h"
#include "diagnostics.h"
#include "eventbus.h"
#include "game.h"
#include "gameobject.h"
#include "gameobjectdeleteevent.h"
#include "gameobjectfactory.h"
#include "inputmanager.h"
#include "nltmxmap.h"
#include "playermecomponent.h"
#include "tilemaploader.h"
#include "transformcopycomponent.h"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Joystick.hpp>

#include <string>
#include <vector>

namespace
{
const std::string resource_path = "../assets/";
const sf::Vector2f player_start(3200.f, 2900.f);
const sf::IntRect character_rect(0, 0, 100, 100);
} // namespace

// The enemy list holds weak pointers, so it never keeps an enemy alive; an expired entry means
// that enemy is gone.
MainState::MainState(GameStateManager* manager, Game* game)
    : GameState(manager, game), m_sprite_manager(&game->getWindow()),
      m_enemies(std::make_shared<std::list<std::weak_ptr<GameObject>>>())
{
}

MainState::~MainState()
{
    // The program may end during a match; tear it down while the managers that hear
    // the bodies and objects going away still exist.
    if (m_entered)
        exit();
}

void MainState::reset()
{
    m_timer = 0.f;
    m_enemies = std::make_shared<std::list<std::weak_ptr<GameObject>>>();
    m_score = 0;
    m_wave = 1;
    // With the divisor 5 a wave has wave / 5 + 1 enemies: waves 2 to 4 get one, waves 5 to 9 get
    // two, wave 10 gets three.
    m_wave_divisor = 5;
}

void MainState::init()
{
    reset();
    DebugDraw::getInstance()->setEnabled(false);

    m_game_object_manager.init();
    m_sprite_manager.init();
    m_physics_manager.init();
    // Set before the map is loaded, so exit, and with it the destructor, still shuts the managers
    // down when the map fails.
    m_entered = true;
    m_arena_loaded = false;

    const std::string mapPath = resource_path + "arena.tmx";
    NLTmxMap* tilemap = loadMap(mapPath);
    if (tilemap == nullptr)
    {
        // Without a map there is no match: the arena stays black but still answers the
        // screen-change inputs.
        diag::fail("engine/src/mainstate", 40, ("Could not load tilemap " + mapPath).c_str(),
                   "tilemap != nullptr");
        // The help and title screens draw their pictures into this state's window.
        GameObjectFactory::getInstance()->setSpriteManager(&m_sprite_manager);
        return;
    }
    loadTileLayers(tilemap, resource_path, m_sprite_manager);
    loadObjects(tilemap, resource_path, m_sprite_manager);
    // Freed once both loaders have read it.
    delete tilemap;

    std::shared_ptr<GameObject> player = GameObjectFactory::getInstance()->createCharacter(
        player_start, resource_path + "archer.png", character_rect, "PlayerControlled");
    m_player = player;

    sf::RenderWindow& window = m_game->getWindow();
    auto camera = std::make_shared<GameObject>("Camera");
    auto render_comp = std::make_shared<CameraRenderComponent>(camera, window, window.getView());
    camera->addComponent(render_comp);
    auto playerfollow = std::make_shared<TransformCopyComponent>(camera, player);
    camera->addComponent(playerfollow);
    // The offset is half the view size, (-960, -540) for a 1920 x 1080 view.
    playerfollow->setOffset(window.getView().getSize() / -2.f);
    camera->init();
    m_game_object_manager.addGameObject(camera);
    m_sprite_manager.setCamera(render_comp.get());

    // These names must match the layers the factory and the loaders announce on.
    m_sprite_manager.setLayerOrder({"Background", "Mountains", "Environment", "Buildings_Actors",
                                    "Actors", "Occlusion_bottom", "Occlusion_top"});
    GameObjectFactory::getInstance()->setSpriteManager(&m_sprite_manager);
    m_arena_loaded = true;

    if (!m_font.loadFromFile(resource_path + "arial.ttf"))
    {
        sf::err() << "Could not load font\n";
        // Without the font m_text stays empty and no death listener is added.
        return;
    }
    m_text.setPosition(player->getPosition());
    m_text.setString("");
    m_text.setFillColor(sf::Color::White);
    m_text.setFont(m_font);
    const sf::FloatRect bounds = m_text.getLocalBounds();
    // The origin is the centre of the text's bounds; an empty string has empty bounds.
    m_text.setOrigin(bounds.width / 2.f, bounds.height / 2.f);

    // Fires for every deleted object; only one with a PlayerMeComponent counts as the player. The
    // returned id lets exit remove the listener, and 0 means none is registered.
    m_player_death_listener = EventBus::getInstance().addListener(
        GameObjectDeleteEvent::eventType,
        [this](std::shared_ptr<IEvent> event)
        {
            auto gameObject_delete_event = std::static_pointer_cast<GameObjectDeleteEvent>(event);
            std::shared_ptr<GameObject> object = gameObject_delete_event->getData();
            if (object && object->getComponent<PlayerMeComponent>())
                playerDied();
        });
}

void MainState::exit()
{
    // The registry is cleared before the managers shut down, and the listener is removed so it
    // cannot call into a state that has ended.
    CharacterCommandComponent::clearRegistry();
    m_physics_manager.shutdown();
    m_sprite_manager.shutdown();
    m_game_object_manager.shutdown();
    if (m_player_death_listener != 0)
    {
        EventBus::getInstance().removeListener(m_player_death_listener);
        m_player_death_listener = 0;
    }
    // Cleared so the destructor does not run exit a second time.
    m_entered = false;
    m_arena_loaded = false;
}

void MainState::update(float dt)
{
    m_timer += dt;
    InputManager* input = InputManager::getInstance();
    // Screens switch only after the first second of the match, which init starts from 0. "Exit",
    // joystick button 7 and "Title" all lead to the title screen.
    if (m_timer > 1.f && (input->isKeyPressed("Exit", 0) || sf::Joystick::isButtonPressed(0, 7)))
    {
        m_game_state_manager->changeState("TitleState");
        return;
    }
    if (m_timer > 1.f && input->isKeyPressed("Help", 0))
    {
        m_game_state_manager->changeState("HelpState");
        return;
    }
    if (m_timer > 1.f && input->isKeyPressed("Title", 0))
    {
        m_game_state_manager->changeState("TitleState");
        return;
    }
    // Without an arena only the screen switches above work.
    if (!m_arena_loaded)
        return;

    // Held for the whole update: a player removed now is destroyed only at its end.
    std::shared_ptr<GameObject> playerptr = m_player.lock();

    m_physics_manager.update(dt);
    EventBus::getInstance().update(dt);

    // Walk a copy: objects made during the walk (abilities, projectiles, pick-ups) join
    // the manager's map and get their first update in the next frame.
    // The copy is emptied before the deletions, so removed objects really go; its
    // storage is kept, so a frame allocates nothing here.
    for (const auto& go_pair : m_game_object_manager.getGameObjects())
        m_update_walk.push_back(go_pair.second);
    for (const std::shared_ptr<GameObject>& object : m_update_walk)
        object->update(dt);
    m_update_walk.clear();

    m_game_object_manager.update();
    enemyManagement();
}

void MainState::enemyManagement()
{
    // Each enemy whose object expired since the last frame scores one point: 3 tracked, 2 expired,
    // score +2.
    const std::size_t before = m_enemies->size();
    m_enemies->remove_if([](const std::weak_ptr<GameObject>& enemy) { return enemy.expired(); });
    const std::size_t after = m_enemies->size();
    m_score += static_cast<int>(before - after);

    if (m_enemies->empty())
    {
        // The list is empty on the first update, so the first wave spawned is wave 2.
        m_wave += 1;
        spawnWave();
    }
}

sf::Vector2f MainState::spawnPoint(float r)
{
    // The random number picks one of four fixed spots by quarter: 0.6 gives (1300, 3270), and
    // exactly 0.75 also falls to that second spot.
    if (r > 0.75f)
        return sf::Vector2f(3250.f, 1290.f);
    if (r > 0.5f)
        return sf::Vector2f(1300.f, 3270.f);
    if (r > 0.25f)
        return sf::Vector2f(3250.f, 5230.f);
    return sf::Vector2f(5230.f, 3260.f);
}

void MainState::spawnWave()
{
    const int count = m_wave / m_wave_divisor + 1;
    for (int i = 0; i < count; ++i)
    {
        const sf::Vector2f spawnPos = spawnPoint(CharacterCommandComponent::random01());
        std::shared_ptr<GameObject> enemy = GameObjectFactory::getInstance()->createCharacter(
            spawnPos, resource_path + "necromancer.png", character_rect, "BasicRanged");
        m_enemies->push_back(enemy);
    }
}

void MainState::playerDied()
{
    // When the deletion happens inside update, playerptr there still holds the player, so this
    // lock succeeds.
    std::shared_ptr<GameObject> player = m_player.lock();
    if (!player)
        return;
    const sf::Vector2f position = player->getPosition();
    // The 1920 x 1080 game-over picture is centred on the player's last position.
    GameObjectFactory::getInstance()->createTexture(position, resource_path + "gameover.png",
                                                    sf::IntRect(0, 0, 1920, 1080));

    // The text goes 20 px right of and 150 px below the player; its origin is re-centred because
    // the new string changes its bounds.
    m_text.setPosition(position + sf::Vector2f(20.f, 150.f));
    const std::string str = "Score: " + std::to_string(m_score);
    m_text.setString(str);
    m_text.setFillColor(sf::Color::White);
    m_text.setFont(m_font);
    const sf::FloatRect bounds = m_text.getLocalBounds();
    m_text.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
}

void MainState::draw()
{
    if (m_arena_loaded)
        m_sprite_manager.draw();
    // The text is drawn even without an arena, through the window's current view.
    m_game->getWindow().draw(m_text);
}
