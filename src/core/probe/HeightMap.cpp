#include "probe/HeightMap.h"
