#include "data/SqlBuilder.h"
