#pragma once
// Members that moc sees only through Qt's macros: a property, an invokable method, a slot and a
// signal under each kind of guard (platform, compiler, Qt feature, Qt version), all of which this
// build's platform passes. Each group opens with an access specifier: moc reads a signals section
// up to the next one.
#include <QObject>

class GuardedMembers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Calls of the slots, whichever.
    int slotCalls = 0;

#ifdef Q_OS_LINUX
public:
    Q_PROPERTY(int platformProperty READ platformProperty)
    int platformProperty() const { return 1; }
    Q_INVOKABLE int platformInvokable() const { return 1; }
public slots:
    void platformSlot() { ++slotCalls; }
signals:
    void platformSignal();
#endif

#ifdef Q_CC_GNU
public:
    Q_PROPERTY(int compilerProperty READ compilerProperty)
    int compilerProperty() const { return 1; }
    Q_INVOKABLE int compilerInvokable() const { return 1; }
public slots:
    void compilerSlot() { ++slotCalls; }
signals:
    void compilerSignal();
#endif

#if QT_CONFIG(process)
public:
    Q_PROPERTY(int featureProperty READ featureProperty)
    int featureProperty() const { return 1; }
    Q_INVOKABLE int featureInvokable() const { return 1; }
public slots:
    void featureSlot() { ++slotCalls; }
signals:
    void featureSignal();
#endif

#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
public:
    Q_PROPERTY(int versionProperty READ versionProperty)
    int versionProperty() const { return 1; }
    Q_INVOKABLE int versionInvokable() const { return 1; }
public slots:
    void versionSlot() { ++slotCalls; }
signals:
    void versionSignal();
#endif
};
