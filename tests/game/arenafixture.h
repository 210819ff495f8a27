#pragma once

// A real window, the three screens of a match and the player-0 bindings, driven one
// frame at a time with fixed steps, the way the game loop drives them.

#include "characterstatscomponent.h"
#include "game.h"
#include "gameobject.h"
#include "gameobjectfactory.h"
#include "gameobjectmanager.h"
#include "gamestatemanager.h"
#include "helpstate.h"
#include "inputmanager.h"
#include "keyevents.h"
#include "mainstate.h"
#include "titlestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ArenaFixture : public ::testing::Test
{
protected:
    static constexpr float step = 1.f / 60.f;

    static constexpr std::pair<const char*, sf::Keyboard::Key> bindings[] = {
        {"Exit", sf::Keyboard::Escape},   {"Help", sf::Keyboard::F11},
        {"Select", sf::Keyboard::Space},  {"up", sf::Keyboard::W},
        {"left", sf::Keyboard::A},        {"down", sf::Keyboard::S},
        {"right", sf::Keyboard::D},       {"dodge", sf::Keyboard::LShift},
        {"castprimary", sf::Keyboard::E}, {"Title", sf::Keyboard::L}};

    void SetUp() override
    {
        game.getWindow().create(sf::VideoMode(1920, 1080), "arena test");
        input->setWindow(&game.getWindow());
        for (const auto& binding : bindings)
            input->bind(binding.first, binding.second, 0);
        releaseAllKeys();
        manager.registerState("MainState", arena);
        manager.registerState("HelpState", help);
        manager.registerState("TitleState", title);
    }

    // Nothing program-wide may keep pointing into this fixture once it is gone.
    void TearDown() override
    {
        releaseAllKeys();
        // Leave whatever screen is current, as the end of a run would.
        manager.setState(nullptr);
        // The arena leaves the factory on its sprite manager for the screens after it.
        GameObjectFactory::getInstance()->setSpriteManager(nullptr);
        for (const auto& binding : bindings)
            input->unbind(binding.first, 0);
        input->setWindow(nullptr);
    }

    void releaseAllKeys()
    {
        for (const auto& binding : bindings)
            setKey(binding.second, false);
        input->update();
        input->update();
    }

    void setKey(sf::Keyboard::Key key, bool down) { sendKeyEvent(key, down); }

    // A key that goes down and up between two frames is seen as pressed in the next one.
    void tap(sf::Keyboard::Key key)
    {
        setKey(key, true);
        frame(step);
        setKey(key, false);
    }

    // One frame of the game loop.
    void frame(float dt)
    {
        input->update();
        manager.update(dt);
        game.getWindow().clear();
        manager.draw();
    }

    void enterArena()
    {
        manager.changeState("MainState");
        frame(0.f);
    }

    std::vector<std::shared_ptr<GameObject>> objectsNamed(GameObjectManager& objects,
                                                          const std::string& prefix)
    {
        std::vector<std::shared_ptr<GameObject>> found;
        for (const auto& entry : objects.getGameObjects())
            if (entry.first.compare(0, prefix.size(), prefix) == 0)
                found.push_back(entry.second);
        return found;
    }

    // Characters of the enemies' team.
    std::vector<std::shared_ptr<GameObject>> enemies()
    {
        std::vector<std::shared_ptr<GameObject>> found;
        for (const auto& character : objectsNamed(arena->getGameObjectManager(), "Character"))
        {
            auto stats = character->getComponent<CharacterStatsComponent>();
            if (stats && stats->getTeam() == 1)
                found.push_back(character);
        }
        return found;
    }

    static void kill(const std::shared_ptr<GameObject>& character)
    {
        character->getComponent<CharacterStatsComponent>()->takeDamage(100.f);
    }

    Game game;
    GameStateManager manager;
    InputManager* input = InputManager::getInstance();
    std::shared_ptr<MainState> arena = std::make_shared<MainState>(&manager, &game);
    std::shared_ptr<HelpState> help = std::make_shared<HelpState>(&manager, &game);
    std::shared_ptr<TitleState> title = std::make_shared<TitleState>(&manager, &game);
};
