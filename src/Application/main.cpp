#include "LogUtils.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaline Market");
    LOG_STREAM(1) << "start";
    QLabel window(QObject::tr("Tessaline Market"));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
