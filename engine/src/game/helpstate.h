#pragma once

#include "picturescreenstate.h"

// The help screen: the controls picture.
class HelpState : public PictureScreenState
{
public:
    HelpState(GameStateManager* manager, Game* game);
};
