#pragma once
// A test that needs a server, a program or the demo projects and can't get them fails, naming
// what is missing. A developer may skip such tests on purpose with TM_SKIP_MISSING=1 in the
// environment; CI never sets it, and `make test` prints every skip in its summary.
#include <QString>
#include <QtTest>

#define TM_MISSING(what)                                                                                    \
    do {                                                                                                    \
        const QString tmMissingWhat = QString(what);                                                        \
        if (qEnvironmentVariableIntValue("TM_SKIP_MISSING") == 1)                                          \
            QSKIP(qPrintable(QStringLiteral("skipped on purpose (TM_SKIP_MISSING=1), missing: ") + tmMissingWhat)); \
        QFAIL(qPrintable(QStringLiteral("missing: ") + tmMissingWhat));                                     \
    } while (false)
