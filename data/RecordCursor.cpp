#include "data/RecordCursor.h"
