#include "common/FormatoSql.h"
