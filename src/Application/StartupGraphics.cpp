#include "StartupGraphics.h"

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
    // The platform reads the variable when first asked about OpenGL (at the latest when it makes
    // the first window): asked now, it has read it before it goes.
    QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv(ENV_GL_INTEGRATION);
    sSet = false;
}
