#include "transformanimation.h"
