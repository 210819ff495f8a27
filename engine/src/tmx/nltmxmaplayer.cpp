/*
 * Frees the layer's cell array, which readLayer allocates with array new.
 */
#include "nltmxmaplayer.h"

NLTmxMapLayer::~NLTmxMapLayer()
{
    delete[] data;
}
