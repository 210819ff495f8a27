#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class GameState;

// Owns the registered states and switches between them by name. A switch requested
// with changeState() is applied at the next update(), so a state never disappears
// in the middle of its own update.
class GameStateManager
{
public:
    // A name already registered gets the new state. When the old one is current it runs
    // on, and is kept alive, until the next switch; a pending request for the name goes
    // to the new state.
    void registerState(const std::string& name, std::shared_ptr<GameState> state);
    GameState* findState(const std::string& name);

    // Requests a switch at the next update; a later request in the same frame wins.
    void changeState(const std::string& name);
    // Switches at once: exit() of the old state, init() of the new one.
    void setState(GameState* state);

    // Applies a pending request (and updates nobody), or updates the current state.
    void update(float dt);
    void draw();

private:
    std::unordered_map<std::string, std::shared_ptr<GameState>> m_states;
    GameState* m_current_state = nullptr; // Points into m_states or at m_replaced_current
    GameState* m_pending_state = nullptr; // Requested, not yet applied; points into m_states
    // The current state after a registration replaced it; released when it is left.
    std::shared_ptr<GameState> m_replaced_current;
};
