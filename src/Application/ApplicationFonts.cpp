#include "ApplicationFonts.h"

#include "LogUtils.h"

#include <QFontDatabase>
#include <QString>

#include <dlfcn.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The thread loading the system's font configuration; joined before the first font use, or at
// exit if none came.
class SystemFontConfigurationLoader
{
public:
    void start()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Qt's X11 plugin removes the desktop's start-up notification identifier from the
        // environment while the QApplication is made: the thread, which reads the environment,
        // must not run meanwhile.
        if (mStarted || qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"))
            return;
        mStarted = true;
        try {
            mThread = std::thread([] {
                // The library behind Qt's font database (loaded anyway with the platform plugin):
                // FcInit() loads the configuration once per process, and Qt's own call then finds
                // it loaded.
                void* fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY);
                if (!fontconfig)
                    return;
                using Init = int (*)();
                if (auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit")))
                    init();
            });
        } catch (const std::system_error&) {
            // Qt loads the configuration at the first font use instead.
        }
    }
    void wait()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mThread.joinable())
            mThread.join();
    }
    ~SystemFontConfigurationLoader() { wait(); }

private:
    std::mutex mMutex;
    std::thread mThread;
    bool mStarted = false;
};

SystemFontConfigurationLoader& systemFontConfigurationLoader()
{
    static SystemFontConfigurationLoader loader;
    return loader;
}

void registerFonts(std::initializer_list<const char*> files)
{
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            LOG_STREAM(2) << "font can't be registered: " << file;
    }
}

} // namespace

void ApplicationFonts::loadSystemConfiguration()
{
    systemFontConfigurationLoader().start();
}

void ApplicationFonts::waitForSystemConfiguration()
{
    systemFontConfigurationLoader().wait();
}

void ApplicationFonts::registerProjectManagerFonts()
{
    waitForSystemConfiguration();
    static const bool registered
        = (registerFonts({":/fonts/OpenSans-Regular.ttf", ":/fonts/OpenSans-Light.ttf"}), true);
    Q_UNUSED(registered);
}

void ApplicationFonts::registerMainWindowFonts()
{
    registerProjectManagerFonts();
    static const bool registered = (registerFonts({":/fonts/OpenSans-Bold.ttf"}), true);
    Q_UNUSED(registered);
}
