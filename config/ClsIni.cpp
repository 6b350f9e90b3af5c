#include "config/ClsIni.h"
