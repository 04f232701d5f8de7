#include "probe/RunCommand.h"
