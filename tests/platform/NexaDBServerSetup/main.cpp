#include "InstallHelper.h"
#include "TestMain.h"

// Each tst_*.cpp of this folder registers its classes with TM_REGISTER_TEST. Started with
// INSTALL_HELPER_ARGUMENT, the executable is instead the process a test kills in the middle of
// an install.
int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == INSTALL_HELPER_ARGUMENT)
        return runInstallHelper(argc, argv);
    return runRegisteredTests<QApplication>(argc, argv);
}
