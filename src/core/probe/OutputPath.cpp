#include "probe/OutputPath.h"
