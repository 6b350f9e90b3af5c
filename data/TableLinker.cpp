#include "data/TableLinker.h"
