#pragma once

#include "canvas.h"
#include "font.h"

namespace assetgen
{

// The fonts the full-screen pictures are lettered with.
struct Lettering
{
    const Font& title; // large serif capitals
    const Font& body;  // plain sans for lists
    const Font& bold;  // sans bold for headings and key caps
};

Canvas makeArcher();
Canvas makeNecromancer();
Canvas makeShadow();
Canvas makeIndicator();
Canvas makeProjectile();
Canvas makePickup();
Canvas makeSolid(const Rgba& colour);
Canvas makeTitle(const Lettering& lettering);
Canvas makeController(const Lettering& lettering);
Canvas makeGameOver(const Lettering& lettering);

} // namespace assetgen
