#include "data/TextCipher.h"
