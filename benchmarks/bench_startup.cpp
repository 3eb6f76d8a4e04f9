// Start-up of the program to its project manager, beside a minimal Qt dialog on the same display:
// launches the program (with TM_STARTUP_PROBE set, it prints a line once the project manager has
// been exposed and painted, then quits) and the minimal dialog program (startup_dialog, same Qt,
// same platform plugin) in turns, and prints the median time from launch to "shown" of each, their
// ratio (the median of the rounds' own ratios) and the load average before and after. The display
// is a private Xvfb server; without Xvfb the programs run on the offscreen platform (the output
// says which). Both run with a private home, settings and data folder, seeded by one launch of
// each that is not counted, and with a private session bus (dbus-daemon), as on a desktop: without
// any, both programs fork at their first widget trying to launch one (the output says whether it
// was started).
// The program starts its window system without OpenGL, which it never draws with; the dialog is
// also launched that way (QT_XCB_GL_INTEGRATION=none), so that the cost of our own layers can be
// told from that of the OpenGL driver a default Qt program loads: both ratios are printed, the
// target on the one without OpenGL.
// Usage: bench_startup [rounds] [program] [other program] (31 rounds of the program built beside it
// by default; another build of the program can be given instead, and a second one to compare both
// in the same run: the three then take turns).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const int LAUNCH_TIMEOUT_MSECS = 60000;

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

double nowMsecs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The environment of the launched programs: ours, with the given variables replaced.
class Environment
{
public:
    Environment()
    {
        for (char** entry = environ; *entry; ++entry)
            mEntries.emplace_back(*entry);
    }
    void set(const std::string& name, const std::string& value)
    {
        unset(name);
        mEntries.push_back(name + '=' + value);
    }
    void unset(const std::string& name)
    {
        const std::string prefix = name + '=';
        mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                      [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; }),
                       mEntries.end());
    }
    std::vector<char*> pointers()
    {
        std::vector<char*> result;
        for (std::string& entry : mEntries)
            result.push_back(&entry[0]);
        result.push_back(nullptr);
        return result;
    }

private:
    std::vector<std::string> mEntries;
};

// Spawns argv with its standard output on a pipe (returned in outFd) and its error output on errFd.
pid_t spawn(const std::vector<std::string>& arguments, Environment& environment, int* outFd, int errFd,
            int keepFd = -1)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The error output first: errFd may be the number keepFd names.
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], keepFd >= 0 ? keepFd : 1);
    if (keepFd >= 0)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = environment.pointers();
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], strerror(error));
        return -1;
    }
    *outFd = pipeFds[0];
    return pid;
}

// Reads fd until a line holding marker arrives (true) or the output ends or the time is up.
bool waitForLine(int fd, const std::string& marker, std::string* output)
{
    const double deadline = nowMsecs() + LAUNCH_TIMEOUT_MSECS;
    char buffer[4096];
    while (true) {
        const size_t end = output->rfind('\n');
        if (end != std::string::npos && output->find(marker) != std::string::npos
            && output->find(marker) < end)
            return true;
        const int left = static_cast<int>(deadline - nowMsecs());
        if (left <= 0)
            return false;
        pollfd poller {fd, POLLIN, 0};
        if (poll(&poller, 1, left) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output->append(buffer, static_cast<size_t>(n));
    }
}

// Launches program and returns the milliseconds until it printed marker, or -1.
double timeLaunch(const std::string& program, const std::string& marker, Environment& environment, int errFd)
{
    int outFd = -1;
    const double start = nowMsecs();
    const pid_t pid = spawn({program}, environment, &outFd, errFd);
    if (pid < 0)
        return -1;
    std::string output;
    const bool shown = waitForLine(outFd, marker, &output);
    const double elapsed = nowMsecs() - start;
    if (!shown)
        kill(pid, SIGKILL);
    // The next launch starts once this one has quit.
    char buffer[4096];
    while (read(outFd, buffer, sizeof buffer) > 0) {
    }
    close(outFd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
        std::fprintf(stderr, "%s did not print \"%s\" (output: %s)\n", program.c_str(), marker.c_str(),
                     output.c_str());
        return -1;
    }
    return elapsed;
}

// A private server started for the launches (the display, the session bus), which prints its
// address on descriptor 3 once it is ready; that first line, empty when it could not be started.
class PrivateServer
{
public:
    std::string start(const std::vector<std::string>& arguments, Environment& environment, int errFd)
    {
        int outFd = -1;
        mPid = spawn(arguments, environment, &outFd, errFd, 3);
        if (mPid < 0)
            return std::string();
        std::string output;
        const bool started = waitForLine(outFd, "", &output);
        close(outFd);
        if (!started) {
            stop();
            return std::string();
        }
        return output.substr(0, output.find('\n'));
    }
    void stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
    ~PrivateServer() { stop(); }

private:
    pid_t mPid = -1;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const std::string program = argc > 2 ? argv[2] : TM_STARTUP_PROGRAM;
    const std::string other = argc > 3 ? argv[3] : std::string();
    const std::string dialog = TM_STARTUP_DIALOG;

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const std::string root = QDir(home.path()).absolutePath().toStdString();
    for (const char* folder : {"/config", "/data", "/cache", "/runtime", "/documents", "/appdata", "/settings"})
        QDir().mkpath(QString::fromStdString(root + folder));
    QFile::setPermissions(QString::fromStdString(root + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string errorLog = root + "/stderr.log";
    const int errFd = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    Environment environment;
    for (const char* name : {"TM_LOG_FILE", "TM_DATA_DIR", "TM_SETTINGS_DIR", "TM_DOCUMENTS_DIR", "TM_DEVELOPER_MODE",
                             "TM_QUALIF_MODE", "TM_DEVELOPER_MACHINE", "QT_DEBUG_PLUGINS", "LD_DEBUG"})
        environment.unset(name);
    environment.set("HOME", root);
    environment.set("XDG_CONFIG_HOME", root + "/config");
    environment.set("XDG_DATA_HOME", root + "/data");
    environment.set("XDG_CACHE_HOME", root + "/cache");
    environment.set("XDG_RUNTIME_DIR", root + "/runtime");
    environment.set("TM_DOCUMENTS_DIR", root + "/documents");
    // Not the data folder that the build leaves beside the program.
    environment.set("TM_DATA_DIR", root + "/appdata");
    environment.set("TM_SETTINGS_DIR", root + "/settings");

    PrivateServer xvfb;
    const QString xvfbProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const std::string displayNumber = xvfbProgram.isEmpty() ? std::string() : xvfb.start(
        {xvfbProgram.toStdString(), "-displayfd", "3", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"},
        environment, errFd);
    const std::string display = displayNumber.empty() ? std::string() : ':' + displayNumber;
    if (display.empty()) {
        environment.set("QT_QPA_PLATFORM", "offscreen");
        std::printf("display: offscreen platform (no Xvfb)\n");
    } else {
        environment.set("DISPLAY", display);
        environment.set("QT_QPA_PLATFORM", "xcb");
        std::printf("display: Xvfb %s (xcb platform)\n", display.c_str());
    }
    // A desktop session has its bus. Without one, the first widget's accessibility check makes
    // libdbus fork to launch a bus, and every page either program writes after that faults again:
    // a cost of a bare machine that no merchant's desktop has.
    PrivateServer bus;
    const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const std::string busAddress = busProgram.isEmpty() ? std::string() : bus.start(
        {busProgram.toStdString(), "--session", "--nofork", "--nopidfile", "--print-address=3"}, environment, errFd);
    if (busAddress.empty()) {
        std::printf("session bus: none started (dbus-daemon missing or failed)\n");
    } else {
        environment.set("DBUS_SESSION_BUS_ADDRESS", busAddress);
        std::printf("session bus: private dbus-daemon\n");
    }
    environment.set("TM_STARTUP_PROBE", "1");

    Environment withoutOpenGL = environment;
    withoutOpenGL.set("QT_XCB_GL_INTEGRATION", "none");

    // The launches: the program, the dialog, the dialog without OpenGL and the other program when
    // given.
    struct Launch
    {
        std::string program;
        std::string line;
        Environment* environment;
    };
    const std::string programLine = "project manager shown";
    const std::string dialogLine = "dialog shown";
    std::vector<Launch> launches = {{program, programLine, &environment},
                                    {dialog, dialogLine, &environment},
                                    {dialog, dialogLine, &withoutOpenGL}};
    if (!other.empty())
        launches.push_back({other, programLine, &environment});
    const int count = static_cast<int>(launches.size());

    std::printf("load average before: %s\n", loadAverage().constData());
    // Seeds the settings and data folders and warms the file cache.
    for (Launch& launch : launches) {
        if (timeLaunch(launch.program, launch.line, *launch.environment, errFd) < 0) {
            std::printf("a program did not show its window; its error output is in %s\n", errorLog.c_str());
            home.setAutoRemove(false);
            return 1;
        }
    }

    std::vector<std::vector<double>> times(count);
    for (int round = 0; round < rounds; ++round) {
        // Rotate which goes first, so that none always follows another.
        for (int turn = 0; turn < count; ++turn) {
            const int which = (round + turn) % count;
            Launch& launch = launches[which];
            const double msecs = timeLaunch(launch.program, launch.line, *launch.environment, errFd);
            if (msecs < 0) {
                home.setAutoRemove(false);
                return 1;
            }
            times[which].push_back(msecs);
        }
    }
    const std::vector<double>& ours = times[0];
    const std::vector<double>& baseline = times[1];
    const std::vector<double>& baselineWithoutOpenGL = times[2];

    const double oursMedian = median(ours);
    const double baselineMedian = median(baseline);
    std::printf("rounds: %d\n", rounds);
    std::printf("start-up to the project manager: median %.0f ms (min %.0f, max %.0f)\n", oursMedian,
                *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()));
    std::printf("minimal Qt dialog (baseline):     median %.0f ms (min %.0f, max %.0f)\n", baselineMedian,
                *std::min_element(baseline.begin(), baseline.end()),
                *std::max_element(baseline.begin(), baseline.end()));
    std::printf("ratio to the dialog with OpenGL: %.2f\n", baselineMedian > 0 ? oursMedian / baselineMedian : 0);
    const double withoutOpenGLMedian = median(baselineWithoutOpenGL);
    std::printf("minimal Qt dialog without OpenGL:  median %.0f ms (min %.0f, max %.0f)\n", withoutOpenGLMedian,
                *std::min_element(baselineWithoutOpenGL.begin(), baselineWithoutOpenGL.end()),
                *std::max_element(baselineWithoutOpenGL.begin(), baselineWithoutOpenGL.end()));
    // The program loads no OpenGL: its baseline is the dialog that loads none either. The ratio
    // is the median of the rounds' own ratios (the two launched in the same round, a burst of
    // load meeting both); the ratio of the medians is printed beside.
    std::vector<double> roundRatios;
    for (int round = 0; round < rounds; ++round) {
        if (baselineWithoutOpenGL[round] > 0)
            roundRatios.push_back(ours[round] / baselineWithoutOpenGL[round]);
    }
    const double ratio = median(roundRatios);
    std::printf("ratio to the dialog without OpenGL (baseline): %.2f, median of the rounds' ratios (ratio of the "
                "medians %.2f) (target <= 1.2: %s)\n",
                ratio, withoutOpenGLMedian > 0 ? oursMedian / withoutOpenGLMedian : 0,
                ratio > 0 && ratio <= 1.2 ? "met" : "MISSED");
    if (!other.empty()) {
        const std::vector<double>& others = times[3];
        const double otherMedian = median(others);
        std::printf("other program (%s): median %.0f ms (min %.0f, max %.0f), ratio %.2f (%.2f without OpenGL)\n",
                    other.c_str(), otherMedian, *std::min_element(others.begin(), others.end()),
                    *std::max_element(others.begin(), others.end()), baselineMedian > 0 ? otherMedian / baselineMedian : 0,
                    withoutOpenGLMedian > 0 ? otherMedian / withoutOpenGLMedian : 0);
    }
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}
