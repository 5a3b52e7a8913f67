#include "TestEnvironment.h"

#include "Platform/ProgramLocale.h"
#include "Platform/Units.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by the sanitizer runtimes when the program is built with them; called when a sanitizer
// stops the program, which then skips its exit handlers.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
// Present in a program linked with libFuzzer.
extern "C" void __libfuzzer_is_present() __attribute__((weak));

namespace {

struct PrivateHome
{
    std::string path;
    pid_t maker = 0; // the process that made the home, the only one that removes it
};

PrivateHome &privateHome()
{
    static PrivateHome home;
    return home;
}

void removePrivateHome()
{
    PrivateHome &home = privateHome();
    if (home.maker != ::getpid() || home.path.empty())
        return;
    home.maker = 0;
    // Links in it are removed as links; nothing outside the home is touched.
    std::error_code ignored;
    std::filesystem::remove_all(home.path, ignored);
}

// Closes every descriptor from `from` on but keep.
void closeAllBut(int from, int keep)
{
    const auto closeRange = [](int first, int last) {
        if (first > last)
            return;
        if (::close_range(unsigned(first), unsigned(last), 0) == 0)
            return;
        const long open = ::sysconf(_SC_OPEN_MAX);
        for (long fd = first; fd <= last && fd < (open > 0 ? open : 1024); ++fd)
            ::close(int(fd));
    };
    closeRange(from, keep - 1);
    closeRange(keep + 1, ~0U >> 1);
}

// A program linked with libFuzzer ends most runs through _Exit, which runs no exit handler (a
// finding, a deadly signal, a time-out, an interrupt, a leak), and takes the sanitizers' death
// callback for itself; only the end of its -runs or -max_total_time goes through exit(). So a
// process of its own removes the home there once the program has ended, however it ended: it
// waits on a pipe whose only writing end the program holds (closed on exec, so the programs it
// starts do not hold it), which the kernel closes when the program goes.
void watchFromOutside(const std::string &path)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Neither end may take the place of a standard stream the program was started without.
    for (int &end : ends) {
        if (end > 2)
            continue;
        const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, 3);
        ::close(end);
        end = moved;
    }
    if (ends[0] < 0 || ends[1] < 0) {
        for (const int end : ends) {
            if (end >= 0)
                ::close(end);
        }
        return;
    }
    const pid_t first = ::fork();
    if (first < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (first == 0) {
        // Forked twice, so that the program has no child of ours to collect, and in a session
        // of its own, so that an interrupt typed at the terminal does not reach it.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        ::prctl(PR_SET_NAME, "quorilo-home");
        // Nothing of the program's stays open here but the pipe: no output it was given.
        if (const int null = ::open("/dev/null", O_RDWR); null >= 0) {
            for (int fd = 0; fd < 3; ++fd)
                ::dup2(null, fd);
            if (null > 2)
                ::close(null);
        }
        closeAllBut(3, ends[0]);
        // The program writes nothing into the pipe: only its end, when the kernel closes the
        // writing end, is awaited.
        char byte;
        for (;;) {
            const ssize_t n = ::read(ends[0], &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        ::_exit(0);
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) { }
    // ends[1] stays open, unused, for as long as the program runs.
}

[[noreturn]] void cannotMakeHome(const std::string &what)
{
    std::fprintf(stderr, "test environment: cannot make the private home %s: %s\n", what.c_str(),
                 std::strerror(errno));
    std::_Exit(70);
}

void makeFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        cannotMakeHome(path);
}

bool isFolder(const char *path)
{
    struct stat info
    { };
    return path && *path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs before main() and before the static objects of the program: nothing may look at HOME
// before the private one is in place. Only the C library is used here.
__attribute__((constructor(101))) void makePrivateHome()
{
    PrivateHome &home = privateHome();
    if (const char *given = std::getenv(TestHomeVariable); isFolder(given)) {
        home.path = given;
        return;
    }
    const char *temporary = std::getenv("TMPDIR");
    std::string name = program_invocation_short_name;
    name = name.substr(0, 40);
    std::string folder = std::string(isFolder(temporary) ? temporary : "/tmp") + "/quorilo-test-"
        + name + "-XXXXXX";
    if (!::mkdtemp(folder.data()))
        cannotMakeHome(folder);
    home.path = folder;
    home.maker = ::getpid();
    std::atexit(removePrivateHome);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(removePrivateHome);
    if (__libfuzzer_is_present)
        watchFromOutside(folder);
    // The folders where the desktop's defaults put them, for programs that read no XDG variable.
    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {{"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_STATE_HOME", "/.local/state"},
                   {"XDG_RUNTIME_DIR", "/runtime"}};
    makeFolder(folder + "/.local");
    for (const auto &[variable, sub] : folders) {
        makeFolder(folder + sub);
        ::setenv(variable, (folder + sub).c_str(), 1);
    }
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv(TestHomeVariable, folder.c_str(), 1);
}

// The capabilities that pass over the permission bits of files and folders.
constexpr int FileRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
constexpr char WithoutFileRightsVariable[] = "QUORILO_TEST_WITHOUT_FILE_RIGHTS";

[[noreturn]] void cannotDropFileRights()
{
    std::fprintf(stderr, "test environment: cannot give up the rights over files: %s\n",
                 std::strerror(errno));
    std::_Exit(70);
}

bool capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

// A copy of a test run by runWithoutFileRights() gives up, for good and for every program it
// starts, what lets root pass over file permissions; it stays root otherwise.
__attribute__((constructor(102))) void dropFileRights()
{
    if (!std::getenv(WithoutFileRightsVariable))
        return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data))
        cannotDropFileRights();
    for (const int capability : FileRights) {
        const unsigned bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
        data[capability / 32].inheritable &= ~bit;
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    }
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capset, &header, data) != 0)
        cannotDropFileRights();
}

} // namespace

// Keeps this file in every program linked with the helpers (the link names this symbol).
extern "C" const char quorilo_test_environment = 0;

QString testHomeFolder()
{
    return QFile::decodeName(privateHome().path.c_str());
}

void prepareTestEnvironment(QLocale locale)
{
    QLocale::setDefault(locale);
    setNumberLocale(locale);
    setTwipsPerPixel(15.0);
}

QString writeTestFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(contents) != contents.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

void endWithTestProgram(QProcess &process)
{
    const pid_t testProgram = ::getpid();
    process.setChildProcessModifier([testProgram] { endWithTestProgram(testProgram); });
}

void endWithTestProgram(pid_t testProgram)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != testProgram) // it ended before the line above
        ::_exit(127);
}

std::optional<QString> runWithoutFileRights()
{
    __user_cap_data_struct data[2] = {};
    bool passesOver = false;
    if (capabilities(data)) {
        for (const int capability : FileRights)
            passesOver
                = passesOver || (data[capability / 32].effective & (1u << (capability % 32))) != 0;
    }
    if (!passesOver)
        return std::nullopt;
    if (std::getenv(WithoutFileRightsVariable))
        return QStringLiteral("this copy of the test kept its rights over files");
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        function += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(WithoutFileRightsVariable), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {function});
    if (!copy.waitForFinished(120000)) {
        copy.kill();
        copy.waitForFinished();
        return QStringLiteral("the copy of the test did not end: ")
            + QString::fromUtf8(copy.readAll());
    }
    const QString output = QString::fromUtf8(copy.readAll());
    const bool passed = copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0
        && output.contains(QLatin1String(", 0 failed, 0 skipped,"));
    return passed ? QString() : output;
}
