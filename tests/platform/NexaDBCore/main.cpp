// The core's tests run without any GUI: a QCoreApplication, no platform plugin.
#include "TestRegistry.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return runRegisteredTests<QCoreApplication>(argc, argv);
}
