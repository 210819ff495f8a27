#pragma once

class Game;
class GameStateManager;

// Base of every screen. A state is created once and entered and left many times:
// init() runs on each entry, exit() on each departure, so a state resets what it
// needs in init().
class GameState
{
public:
    GameState(GameStateManager* game_state_manager, Game* game);
    GameState(const GameState& other) = default;
    GameState& operator=(const GameState& other) = default;
    virtual ~GameState() = default;

    virtual void init() {}
    virtual void exit() {}
    virtual void update(float dt) = 0;
    virtual void draw() = 0;

protected:
    GameStateManager* m_game_state_manager; // Owns this state; not owned here
    Game* m_game;                           // Reaches the render window; not owned here
};
