/*
 * Builds the help screen from the controller picture and two fixed strings passed to
 * PictureScreenState.
 */
#include "helpstate.h"

HelpState::HelpState(GameStateManager* manager, Game* game)
    : PictureScreenState(manager, game, "../assets/controller.png", "help is currently unavailable",
                         "")
{
}
