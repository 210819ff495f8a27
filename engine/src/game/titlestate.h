#pragma once

#include "picturescreenstate.h"

// The title screen; each entry is traced on standard output.
class TitleState : public PictureScreenState
{
public:
    TitleState(GameStateManager* manager, Game* game);
};
