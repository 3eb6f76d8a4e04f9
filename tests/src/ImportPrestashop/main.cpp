#include "TestMain.h"

// Each tst_*.cpp of this folder registers its classes with TM_REGISTER_TEST.
TM_TEST_MAIN_REGISTERED()
