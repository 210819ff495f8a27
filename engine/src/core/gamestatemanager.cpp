#include "gamestatemanager.h"

#include "diagnostics.h"
#include "gamestate.h"

void GameStateManager::registerState(const std::string& name, std::shared_ptr<GameState> state)
{
    std::shared_ptr<GameState>& entry = m_states[name];
    if (entry && entry != state)
    {
        // A request was made by name: it goes to the state registered under it now.
        if (entry.get() == m_pending_state)
            m_pending_state = state.get();
        // The current state runs on until the next switch leaves it.
        if (entry.get() == m_current_state)
            m_replaced_current = entry;
    }
    entry = std::move(state);
}

GameState* GameStateManager::findState(const std::string& name)
{
    auto it = m_states.find(name);
    return it == m_states.end() ? nullptr : it->second.get();
}

void GameStateManager::changeState(const std::string& name)
{
    GameState* state = findState(name);
    if (!state)
        diag::fail("engine/src/gamestatemanager", 16, "State could not be found",
                   "state != nullptr");
    // An unknown name clears the request, so the current state simply goes on.
    m_pending_state = state;
}

void GameStateManager::setState(GameState* state)
{
    if (state == m_current_state)
        return;
    if (m_current_state)
        m_current_state->exit();
    m_current_state = state;
    m_replaced_current.reset(); // Left now, so a replaced state can go
    if (m_current_state)
        m_current_state->init();
}

void GameStateManager::update(float dt)
{
    if (m_pending_state)
    {
        setState(m_pending_state);
        m_pending_state = nullptr;
        return;
    }
    if (m_current_state)
        m_current_state->update(dt);
}

void GameStateManager::draw()
{
    if (m_current_state)
        m_current_state->draw();
}
