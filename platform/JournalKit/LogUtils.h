#pragma once
// Logging stream. A line carries a level, the source path relative to the source root,
// the function and the line number; it goes to stderr and to the application's log file.
//
//   LOG_STREAM(1) << "Creation category root";
//   LOG_STREAM(2) << "can't load " << path;
//   LOG_STREAM(1) << "login " << user << " password " << LogUtils::secret(pwd);
//
// Levels: 1 information, 2 failure of a step, 3 debug detail, 4 anomaly that is skipped.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class LogUtils
{
public:
    enum Level { LevelInfo = 1, LevelError = 2, LevelDebug = 3, LevelAnomaly = 4 };

    // A value that must never reach a log: written as a fixed mask.
    struct Secret { };
    static Secret secret(const QString&) { return Secret(); }
    static Secret secret(const QByteArray&) { return Secret(); }

    LogUtils(int level, const char* sourcePath, const char* function, int line);
    ~LogUtils();
    LogUtils(const LogUtils&) = delete;
    LogUtils& operator=(const LogUtils&) = delete;

    LogUtils& operator<<(const QString& text);
    LogUtils& operator<<(const char* text);
    LogUtils& operator<<(const QByteArray& bytes);
    LogUtils& operator<<(const QStringList& list);
    LogUtils& operator<<(const QVariant& value);
    LogUtils& operator<<(const QDateTime& value);
    LogUtils& operator<<(const QDate& value);
    LogUtils& operator<<(const Secret&);
    LogUtils& operator<<(bool value);
    LogUtils& operator<<(char value);
    LogUtils& operator<<(int value);
    LogUtils& operator<<(unsigned int value);
    LogUtils& operator<<(long value);
    LogUtils& operator<<(unsigned long value);
    LogUtils& operator<<(long long value);
    LogUtils& operator<<(unsigned long long value);
    LogUtils& operator<<(double value);
    LogUtils& operator<<(const void* pointer);

    // The log file; empty until set. When unset, the first line opens
    // "<data folder>/logs/tessaline.log" from the environment variable TM_LOG_FILE or the
    // application's writable data location.
    static void setLogFile(const QString& path);
    static QString logFile();
    // Lines below this level of importance (higher numbers) are dropped; default keeps all.
    static void setMaximumLevel(int level);
    // Also echo lines to stderr (default on).
    static void setEchoToStderr(bool echo);
    // The last lines written, for tests and diagnostics (bounded).
    static QStringList recentLines();

    static const char* const MASK;

private:
    int mLevel;
    const char* mSourcePath;
    const char* mFunction;
    int mLine;
    QString mText;
};

#define LOG_STREAM(level) LogUtils((level), __FILE__, __func__, __LINE__)
// With a source name given explicitly instead of the file path.
#define LOG_STREAM_SRC(level, source) LogUtils((level), (source), __func__, __LINE__)
