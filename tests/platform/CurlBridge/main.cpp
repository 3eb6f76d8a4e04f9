/*
 * Keeps one QtCurlInitializer alive for as long as registered tests run.
 */
#include "TestRegistry.h"

#include "QtCurlInitializer.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QtCurlInitializer curl;
    return runRegisteredTests<QCoreApplication>(argc, argv);
}
