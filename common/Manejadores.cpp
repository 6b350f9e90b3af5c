#include "common/Manejadores.h"
