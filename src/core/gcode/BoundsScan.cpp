#include "gcode/BoundsScan.h"
