/*
 * Entry point of the test program, for classes registered with TM_REGISTER_TEST, such as
 * TestTwoDesktops.
 */
#include "TestMain.h"

TM_TEST_MAIN_REGISTERED()
