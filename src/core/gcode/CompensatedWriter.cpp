#include "gcode/CompensatedWriter.h"
