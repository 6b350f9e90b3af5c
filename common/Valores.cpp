#include "common/Valores.h"
