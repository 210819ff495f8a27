/*
 * Deleting an object deletes each property it owns, in document order.
 */
#include "nltmxmapobject.h"

NLTmxMapObject::~NLTmxMapObject()
{
    for (NLTmxMapObjectProperty* property : properties)
        delete property;
}
