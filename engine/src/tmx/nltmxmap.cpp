#include "nltmxmap.h"
