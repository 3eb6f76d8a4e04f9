#include "StartupGraphics.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QtGlobal>

const char* const StartupGraphics::ENV_GL_INTEGRATION = "QT_XCB_GL_INTEGRATION";
bool StartupGraphics::sSet = false;

void StartupGraphics::skipOpenGL()
{
    if (qEnvironmentVariableIsSet(ENV_GL_INTEGRATION))
        return;
    sSet = qputenv(ENV_GL_INTEGRATION, "none");
}

void StartupGraphics::restoreEnvironment()
{
    if (!sSet)
        return;
    // The X11 plugin reads the variable when first asked about OpenGL (at the latest when it makes
    // the first window): asked now, it has read it before it goes. Other platforms don't read it,
    // and asking them could load what they would not load for the program's windows.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv(ENV_GL_INTEGRATION);
    sSet = false;
}
