#include "ApplicationFonts.h"

#include "LogUtils.h"

#include <QFontDatabase>
#include <QString>

namespace {

void registerFonts(std::initializer_list<const char*> files)
{
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            LOG_STREAM(2) << "font can't be registered: " << file;
    }
}

} // namespace

void ApplicationFonts::registerProjectManagerFonts()
{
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
