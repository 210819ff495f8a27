/*
 * Deleting a group deletes its objects, and each object its properties.
 */
#include "nltmxmapobjectgroup.h"

NLTmxMapObjectGroup::~NLTmxMapObjectGroup()
{
    for (NLTmxMapObject* object : objects)
        delete object;
}
