#pragma once

// A real window and a state manager with a stand-in arena, driven one frame at a time
// the way the game loop drives a screen. "Select" is bound to Space for player 0 and
// unbound again afterwards.

#include "game.h"
#include "gamestate.h"
#include "gamestatemanager.h"
#include "inputmanager.h"
#include "keyevents.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// Counts how often the arena would have been entered.
class ArenaStub : public GameState
{
public:
    using GameState::GameState;
    void init() override { ++entries; }
    void update(float) override {}
    void draw() override {}
    int entries = 0;
};

class ScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.getWindow().create(sf::VideoMode(1920, 1080), "screen test");
        input->bind("Select", sf::Keyboard::Space, 0);
        releaseSpace();
        manager.registerState("MainState", arena);
    }

    void TearDown() override
    {
        releaseSpace();
        input->unbind("Select", 0);
        // Leave the screen while everything it registered with still exists.
        manager.setState(nullptr);
    }

    // Makes the registered screen current; it gets its first update in the next frame.
    void enter(const std::string& name)
    {
        manager.changeState(name);
        frame(0.f);
    }

    void setSpace(bool down) { sendKeyEvent(sf::Keyboard::Space, down); }

    void releaseSpace()
    {
        setSpace(false);
        input->update();
        input->update();
    }

    // One frame of the game loop: roll the input over, update, draw.
    void frame(float dt)
    {
        input->update();
        manager.update(dt);
        manager.draw();
    }

    // Draws the current screen alone on black and returns what the window shows.
    sf::Image drawScreen()
    {
        sf::RenderWindow& window = game.getWindow();
        window.clear(sf::Color::Black);
        manager.draw();
        sf::Texture shot;
        shot.create(window.getSize().x, window.getSize().y);
        shot.update(window);
        return shot.copyToImage();
    }

    Game game;
    GameStateManager manager;
    InputManager* input = InputManager::getInstance();
    std::shared_ptr<ArenaStub> arena = std::make_shared<ArenaStub>(&manager, &game);
};
