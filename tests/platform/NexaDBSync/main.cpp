#include "TestMain.h"

// Each tst_*.cpp of this folder registers its classes with TM_REGISTER_TEST.
int main(int argc, char** argv)
{
    return runRegisteredTests<QApplication>(argc, argv);
}
