#include "common/ClsErr.h"
