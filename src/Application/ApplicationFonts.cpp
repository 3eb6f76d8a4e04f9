#include "ApplicationFonts.h"

#include "LogUtils.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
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

// A font in the resources, registered on its bytes where the resources hold them as they are:
// Qt then copies nothing, neither now nor when a face is first drawn (a font registered by a
// resource path is read whole into memory twice: at its registration and again at its first use).
int registerFont(const char* file)
{
    const QString path = QString::fromLatin1(file);
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), int(resource.size()));
        return QFontDatabase::addApplicationFontFromData(bytes);
    }
    return QFontDatabase::addApplicationFont(path);
}

void registerFonts(std::initializer_list<const char*> files)
{
    for (const char* file : files) {
        if (registerFont(file) < 0)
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
