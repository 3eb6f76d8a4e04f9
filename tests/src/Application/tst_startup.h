#pragma once
// How the program starts: the window system without OpenGL, the system's font configuration loaded
// on a thread, the fonts registered in two steps, our libraries held in the program (run by
// tst_market_app's main).

#include <QObject>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void programStartsWithoutOpenGL_data();
    void programStartsWithoutOpenGL();
    void openGLSettingNotPassedOn_data();
    void openGLSettingNotPassedOn();
    void mainWindowFontsRegisteredAfterProjectManager();
    void fontConfigurationLoadedOnItsThread_data();
    void fontConfigurationLoadedOnItsThread();
    void programHoldsItsLibraries();
    void projectManagerWindowHasTheIcon();
    void currencySignsInTheProgramsFont_data();
    void currencySignsInTheProgramsFont();
};
