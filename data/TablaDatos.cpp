#include "data/TablaDatos.h"
