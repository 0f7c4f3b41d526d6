#pragma once

// Shared by the benchmark programs: wall clock, peak memory, and timing a peer command on
// the same file so that every figure is printed as a ratio to something familiar.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace bench {

inline double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A memory figure of this process from /proc/self/status ("VmHWM:", "VmRSS:"), in bytes.
inline long long statusBytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

// Peak resident memory of this process so far, in bytes.
inline long long peakRss() { return statusBytes("VmHWM:"); }

// Resident memory of this process now, in bytes.
inline long long currentRss() { return statusBytes("VmRSS:"); }

inline long long fileSize(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
}

// Best wall time of a shell command over a few runs (its output discarded).
inline double timeCommand(const std::string &command, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double t0 = now();
        // Grouped, so that a command writing its own file ("awk ... > OUT") still writes it:
        // only what it sends to standard output goes to /dev/null.
        if (std::system(("{ " + command + "\n} > /dev/null").c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
        best = std::min(best, now() - t0);
    }
    return best;
}

// Best wall time of a shell command that writes its own output file ("sed ... > OUT").
inline double timeWriting(const std::string &command, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double t0 = now();
        if (std::system(command.c_str()) > 256)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
        best = std::min(best, now() - t0);
    }
    return best;
}

inline std::string quoted(const std::string &path) { return "'" + path + "'"; }

// The peer of the operations that read and rewrite every line: `cp` of the file to copy,
// best wall time; the copy is removed afterwards.
inline double timeCopy(const std::string &path, const std::string &copy)
{
    const double best = timeCommand("cp " + quoted(path) + " " + quoted(copy));
    std::remove(copy.c_str());
    return best;
}

// Reads the file once so that every timed run, ours and the peer's, finds it in the page cache.
inline void warmPageCache(const std::string &path) { timeCommand("cat " + quoted(path), 1); }

inline double mb(long long bytes) { return double(bytes) / 1e6; }

} // namespace bench
