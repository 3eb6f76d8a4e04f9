/*
 * Builds one log line per temporary LogUtils object and hands it to a single process-wide sink.
 * The stream operators only append text to the object; its destructor, at the end of the logging
 * statement, adds the time, level and source position and passes the line on. The sink keeps it in
 * a short memory list, echoes it to stderr and appends it to the log file, which is opened at the
 * first line that needs it. A mutex in the sink serialises the writing threads and guards the
 * path, the file and the list.
 */
#include "LogUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

const char* const LogUtils::MASK = "********";

namespace {

struct LogSink
{
    QMutex mutex;
    QString path;
    QFile file;
    bool echo = true;
    // Set once the default path has been tried or a path was given through setLogFile; from then
    // on an empty path means no log file.
    bool triedDefault = false;
    int maximumLevel = 100;
    QStringList recent;

    // TM_LOG_FILE names the file itself and wins; TM_DATA_DIR only replaces the base folder. With
    // TM_DATA_DIR=/tmp/a the result is /tmp/a/logs/tessaline.log. Empty when no base folder is
    // known.
    QString defaultPath() const
    {
        const QString env = qEnvironmentVariable("TM_LOG_FILE");
        if (!env.isEmpty())
            return env;
        const QString dataEnv = qEnvironmentVariable("TM_DATA_DIR");
        QString base = dataEnv.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           : dataEnv;
        if (base.isEmpty())
            return QString();
        return base + "/logs/tessaline.log";
    }

    // The caller must hold the mutex. Does nothing when the file is already open, so it can run
    // before each line.
    void ensureOpen()
    {
        if (file.isOpen())
            return;
        if (path.isEmpty()) {
            if (triedDefault)
                return;
            triedDefault = true;
            path = defaultPath();
            if (path.isEmpty())
                return;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        file.setFileName(path);
        // Clearing the path after a failed open stops further attempts: later lines reach only
        // stderr and the memory list until setLogFile gives a new path.
        if (!file.open(QIODevice::Append | QIODevice::Text))
            path.clear();
    }

    void write(const QString& line)
    {
        // Held until the line is written everywhere, so lines of different threads don't mix and
        // their order is the same in the list, on stderr and in the file.
        QMutexLocker lock(&mutex);
        recent << line;
        // Keeps the last 200 lines: the 201st pushes out the first.
        if (recent.size() > 200)
            recent.removeFirst();
        const QByteArray bytes = line.toUtf8() + '\n';
        if (echo)
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        ensureOpen();
        if (file.isOpen()) {
            file.write(bytes);
            // Flushed line by line, so that a crash doesn't lose lines still waiting in the file's
            // buffer.
            file.flush();
        }
    }
};

// Never destroyed: a thread may still log while the program's statics go (the last resort of a
// forced close).
LogSink& sink()
{
    static LogSink* const instance = new LogSink;
    return *instance;
}

} // namespace

LogUtils::LogUtils(int level, const char* sourcePath, const char* function, int line)
    : mLevel(level), mSourcePath(sourcePath), mFunction(function), mLine(line)
{
}

LogUtils::~LogUtils()
{
    // The level is tested only here, so the text of a dropped line has still been built. With a
    // maximum of 2, levels 1 and 2 pass and 3 is dropped.
    if (mLevel > sink().maximumLevel)
        return;
    // The message has to be the last argument: a "%1" inside it would otherwise be replaced by a
    // later arg() call.
    const QString line = QStringLiteral("%1 [%2] %3:%4 %5: %6")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                             .arg(mLevel)
                             .arg(QString::fromUtf8(mSourcePath ? mSourcePath : ""))
                             .arg(mLine)
                             .arg(QString::fromUtf8(mFunction ? mFunction : ""))
                             .arg(mText);
    sink().write(line);
}

LogUtils& LogUtils::operator<<(const QString& text) { mText += text; return *this; }
LogUtils& LogUtils::operator<<(const char* text) { mText += QString::fromUtf8(text); return *this; }
LogUtils& LogUtils::operator<<(const QByteArray& bytes) { mText += QString::fromUtf8(bytes); return *this; }
LogUtils& LogUtils::operator<<(const QStringList& list) { mText += "(" + list.join(", ") + ")"; return *this; }
LogUtils& LogUtils::operator<<(const QVariant& value) { mText += value.toString(); return *this; }
LogUtils& LogUtils::operator<<(const QDateTime& value) { mText += value.toString(Qt::ISODateWithMs); return *this; }
LogUtils& LogUtils::operator<<(const QDate& value) { mText += value.toString(Qt::ISODate); return *this; }
LogUtils& LogUtils::operator<<(const Secret&) { mText += QLatin1String(MASK); return *this; }
LogUtils& LogUtils::operator<<(bool value) { mText += value ? "true" : "false"; return *this; }
LogUtils& LogUtils::operator<<(char value) { mText += QChar::fromLatin1(value); return *this; }
LogUtils& LogUtils::operator<<(int value) { mText += QString::number(value); return *this; }
LogUtils& LogUtils::operator<<(unsigned int value) { mText += QString::number(value); return *this; }
LogUtils& LogUtils::operator<<(long value) { mText += QString::number(value); return *this; }
LogUtils& LogUtils::operator<<(unsigned long value) { mText += QString::number(value); return *this; }
LogUtils& LogUtils::operator<<(long long value) { mText += QString::number(value); return *this; }
LogUtils& LogUtils::operator<<(unsigned long long value) { mText += QString::number(value); return *this; }
// Fifteen significant digits keep 0.1 readable as "0.1" instead of showing its binary rounding.
LogUtils& LogUtils::operator<<(double value) { mText += QString::number(value, 'g', 15); return *this; }
LogUtils& LogUtils::operator<<(const void* pointer)
{
    mText += QStringLiteral("0x%1").arg(quintptr(pointer), 0, 16);
    return *this;
}

// Only notes the path; the next line written opens the file. An empty path turns file logging off,
// because triedDefault then blocks the default one.
void LogUtils::setLogFile(const QString& path)
{
    LogSink& s = sink();
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.path = path;
    s.triedDefault = true;
}

QString LogUtils::logFile()
{
    LogSink& s = sink();
    QMutexLocker lock(&s.mutex);
    // Before the first line, tells where the log would go without opening or creating anything.
    if (s.path.isEmpty() && !s.triedDefault)
        return s.defaultPath();
    return s.path;
}

void LogUtils::setMaximumLevel(int level) { sink().maximumLevel = level; }
void LogUtils::setEchoToStderr(bool echo) { sink().echo = echo; }

QStringList LogUtils::recentLines()
{
    LogSink& s = sink();
    QMutexLocker lock(&s.mutex);
    return s.recent;
}
