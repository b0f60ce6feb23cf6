#include "tests/testing/HeadlessWorld.h"
