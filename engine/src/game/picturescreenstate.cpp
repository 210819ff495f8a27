/*
 * Shows a full-screen picture over a line of text until the player confirms, then switches to
 * MainState. init starts the sprite and object managers, creates the picture through the factory
 * and a camera on the window's default view, and builds the text the first time after each
 * departure. exit clears the command registry and shuts the managers down. Each frame counts time,
 * checks for confirmation, then updates the objects and the event bus.
 */
#include "picturescreenstate.h"

#include "camerarendercomponent.h"
#include "charactercommandcomponent.h"
#include "debugdraw.h"
#include "eventbus.h"
#include "game.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "inputmanager.h"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Joystick.hpp>

#include <iostream>

PictureScreenState::PictureScreenState(GameStateManager* manager, Game* game,
                                       std::string picture_path, std::string line,
                                       std::string trace)
    : GameState(manager, game), m_sprite_manager(&game->getWindow()),
      m_picture_path(std::move(picture_path)), m_line(std::move(line)), m_trace(std::move(trace))
{
}

PictureScreenState::~PictureScreenState()
{
    // The program may end on this screen; release its objects while the managers that
    // their announcements reach still exist.
    if (m_entered)
        exit();
}

void PictureScreenState::init()
{
    m_timer = 0.f;
    DebugDraw::getInstance()->setEnabled(false);

    // Both managers are started before any object of this screen is made.
    m_game_object_manager.init();
    m_sprite_manager.init();
    m_entered = true;

    if (!m_trace.empty())
        std::cout << m_trace << std::endl;

    GameObjectFactory::getInstance()->createTexture(sf::Vector2f(950.f, 540.f), m_picture_path,
                                                    sf::IntRect(0, 0, 1920, 1080));

    sf::RenderWindow& window = m_game->getWindow();
    // The default view makes the text's centre and the camera match window pixels, whatever view
    // the previous state left.
    window.setView(window.getDefaultView());

    auto camera = std::make_shared<GameObject>("Camera");
    auto camera_comp = std::make_shared<CameraRenderComponent>(camera, window, window.getView());
    camera->addComponent(camera_comp);
    camera->init();

    if (!m_initialized)
    {
        if (!m_font.loadFromFile("../assets/arial.ttf"))
        {
            sf::err() << "Could not load font\n";
        }
        else
        {
            m_text.setPosition(window.getView().getCenter());
            m_text.setString(sf::String(m_line));
            m_text.setFillColor(sf::Color::White);
            m_text.setFont(m_font);
            const sf::FloatRect bounds = m_text.getLocalBounds();
            m_text.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
            m_initialized = true;
        }
    }

    m_game_object_manager.addGameObject(camera);
    m_sprite_manager.setCamera(camera_comp.get());
    m_sprite_manager.setLayerOrder({"Occlusion_top"});
}

void PictureScreenState::exit()
{
    CharacterCommandComponent::clearRegistry();
    m_sprite_manager.shutdown();
    m_game_object_manager.shutdown();
    // Clearing this makes the next entry reload the font and rebuild the text.
    m_initialized = false;
    m_entered = false;
}

void PictureScreenState::update(float dt)
{
    m_timer += dt;
    // Input is ignored for the first second after each entry.
    if (m_timer > 1.f &&
        (InputManager::getInstance()->isKeyPressed("Select", 0) ||
         sf::Joystick::isButtonPressed(0, 7) || sf::Joystick::isButtonPressed(0, 0)))
        m_game_state_manager->changeState("MainState");

    m_game_object_manager.update();
    EventBus::getInstance().update(dt);
}

void PictureScreenState::draw()
{
    // The sprites are drawn after the text, so the picture lies on top of it.
    m_game->getWindow().draw(m_text);
    m_sprite_manager.draw();
}
