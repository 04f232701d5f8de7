#include "probe/MapCommand.h"
