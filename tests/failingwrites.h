#ifndef KESTROW_TESTS_FAILINGWRITES_H
#define KESTROW_TESTS_FAILINGWRITES_H

#include <QProcess>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

// Where every write to a file fails, whoever runs the test (root too, for
// whom a read-only folder is no obstacle): no file may grow beyond a size
// limit, and the signal the system sends at the limit is ignored, so that a
// write beyond it fails ("File too large") as a write to a full disk fails.
// Pipes and terminals are not files: standard output and error still work.
namespace failingWrites
{

// The words the system gives for such a write.
inline QString reason()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}

// The limit on this process while the guard lives; the writer under test
// runs inside its scope and nothing else happens meanwhile.
class limit
{
public:
    explicit limit(rlim_t bytes = 0)
    {
        signalWas = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &was);
        rlimit tight = was;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~limit()
    {
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signalWas);
    }
    limit(const limit &) = delete;
    limit &operator=(const limit &) = delete;

private:
    rlimit was{};
    void (*signalWas)(int) = nullptr;
};

// A program started under the limit: it holds from the child's start, so the
// program meets a disk without room from its first write.
class limitedProcess : public QProcess
{
public:
    explicit limitedProcess(rlim_t bytes = 0) : bytes(bytes) {}

protected:
    // Runs in the child between fork and exec: only calls that are safe there.
    void setupChildProcess() override
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight{};
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }

private:
    rlim_t bytes;
};

} // namespace failingWrites

#endif
