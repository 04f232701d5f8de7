#include "gcode/ArcDivision.h"
