/*
 * Construction of the screen base only stores both back-pointers.
 */
#include "gamestate.h"

GameState::GameState(GameStateManager* game_state_manager, Game* game)
    : m_game_state_manager(game_state_manager), m_game(game)
{
}
