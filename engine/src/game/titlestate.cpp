/*
 * Sets up the title screen as a picture screen with fixed arguments.
 */
#include "titlestate.h"

TitleState::TitleState(GameStateManager* manager, Game* game)
    : PictureScreenState(manager, game, "../assets/title.png", "title currently broken",
                         "TITLESTATE")
{
}
