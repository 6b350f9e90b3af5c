#include "data/Motores.h"
