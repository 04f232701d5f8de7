#include "support/ReferenceInterpolation.h"
