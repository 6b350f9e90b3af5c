#include "common/clsEnc40.h"
