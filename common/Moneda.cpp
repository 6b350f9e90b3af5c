#include "common/Moneda.h"
