// A small X11 client for tests and benchmarks: waits for a window by title, closes it politely,
// and times program launches up to their window being mapped.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string TitleOf(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &rest, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

std::optional<Window> FindMapped(Display* d, const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    std::optional<Window> found;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && TitleOf(d, children[i]) == title)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

int Wait(Display* d, const std::string& title, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        if (auto w = FindMapped(d, title)) {
            XWindowAttributes a;
            XGetWindowAttributes(d, *w, &a);
            int x = 0, y = 0;
            Window child;
            XTranslateCoordinates(d, *w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            std::printf("%lu %d %d %d %d\n", *w, x, y, a.width, a.height);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "x11_tool: no window titled '%s' within %d ms\n", title.c_str(), timeoutMs);
    return 1;
}

int Close(Display* d, const std::string& title) {
    auto w = FindMapped(d, title);
    if (!w) return 1;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = *w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, *w, False, NoEventMask, &e);
    XFlush(d);
    return 0;
}

long RssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// CPU time of the whole process so far, threads that have already ended included (a start-up helper thread may
// be gone by the map): the wall time to map also waits on the X server and the disk, which load on the machine
// stretches.
double CpuMs(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Page faults of the whole process so far (minor and major): on a virtual machine each costs microseconds, so
// the memory a start-up touches shows in its time.
long Faults(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');  // the name in parentheses may hold spaces
    long minor = 0, major = 0;
    if (close == std::string::npos ||
        std::sscanf(all.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %ld %*u %ld", &minor, &major) != 2)
        return -1;
    return minor + major;
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Starts argv, waits for its window titled title to be mapped, records the time and, after settling, its RSS.
int Launch(Display* d, const std::string& title, int runs, char** argv) {
    std::vector<double> ms, cpu;
    std::vector<long> rss, faults;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    for (int r = 0; r < runs; ++r) {
        while (XPending(d)) {
            XEvent drop;
            XNextEvent(d, &drop);
        }
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        const auto deadline = start + std::chrono::seconds(20);
        std::optional<double> mappedAfter;
        double cpuAtMap = 0;
        long faultsAtMap = 0;
        while (!mappedAfter && Clock::now() < deadline) {
            if (!XPending(d)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && TitleOf(d, e.xmap.window) == title) {
                mappedAfter = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                cpuAtMap = CpuMs(pid);
                faultsAtMap = Faults(pid);
            }
        }
        if (!mappedAfter) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            std::fprintf(stderr, "x11_tool: '%s' never mapped\n", title.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // first paint done
        ms.push_back(*mappedAfter);
        cpu.push_back(cpuAtMap);
        faults.push_back(faultsAtMap);
        rss.push_back(RssKiB(pid));
        std::printf("run %.1f ms %ld KiB %.1f cpu-ms %ld faults\n", ms.back(), rss.back(), cpu.back(), faults.back());
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::printf("runs %d  median map time %.1f ms  median RSS %ld KiB  median CPU to map %.1f ms  median faults %ld\n",
                runs, Median(ms), Median(rss), Median(cpu), Median(faults));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_tool wait TITLE [TIMEOUT_MS] | close TITLE | launch TITLE RUNS CMD...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "x11_tool: cannot open display\n");
        return 2;
    }
    const std::string cmd = argv[1], title = argv[2];
    int rc = 2;
    if (cmd == "wait") rc = Wait(d, title, argc > 3 ? std::atoi(argv[3]) : 10000);
    else if (cmd == "close") rc = Close(d, title);
    else if (cmd == "launch" && argc > 4) rc = Launch(d, title, std::atoi(argv[3]), argv + 4);
    XCloseDisplay(d);
    return rc;
}
