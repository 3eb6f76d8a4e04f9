#pragma once
// The main window's title: the application name, then " - " and a subtitle (the open project)
// when there is one; "*" marks modifications not saved yet.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QMainWindow>

class QMainWindow;

class MainWindowTitleManager : public QObject
{
    Q_OBJECT
public:
    static MainWindowTitleManager* instance();

    void setMainWindow(QMainWindow* window);
    QMainWindow* mainWindow() const { return mMainWindow; }
    QString subTitle() const { return mSubTitle; }
    // The title as last given to the window.
    QString title() const;

public slots:
    void setSubTitle(const QString& subTitle);
    void setModificationPending(bool pending);

private:
    explicit MainWindowTitleManager(QObject* parent);
    void refresh();

    QPointer<QMainWindow> mMainWindow;
    QString mSubTitle;
    bool mModificationPending = false;
};
