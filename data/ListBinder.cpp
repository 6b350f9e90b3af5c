#include "data/ListBinder.h"
