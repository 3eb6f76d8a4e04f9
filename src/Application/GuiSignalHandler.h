#pragma once
// Tells whether the dashboard frame is the frame on top (the Tools menu follows it).

#include <QObject>

class GuiSignalHandler : public QObject
{
    Q_OBJECT
public:
    // Created on first call, as a child of the application object of that moment.
    static GuiSignalHandler* instance();

    void emitDashboardAvalaibilityChange(bool available);

signals:
    void dashboardAvalaibilityChange(bool available);

private:
    explicit GuiSignalHandler(QObject* parent);

    static GuiSignalHandler* sInstance;
};
