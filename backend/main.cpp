// zemvale-backend: the fixture back end as a process on loopback.
//   zemvale-backend [--port N] [--data DIR]
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "backend/src/FixtureBackend.h"

namespace {

// Tries several places relative to the program's own directory and returns the first that holds a
// readable catalogue.json, or an empty string if none does.
std::string dataNextToExecutable(const char* argv0) {
    // build/<dir>/backend/zemvale-backend -> <source>/backend/data
    char self[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure argv[0] is used.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : argv0;
    std::string dir = exe.substr(0, exe.rfind('/'));
    for (const char* up : {"/../../../backend/data", "/../../backend/data", "/../backend/data", "/data"}) {
        std::string candidate = dir + up;
        if (access((candidate + "/catalogue.json").c_str(), R_OK) == 0) return candidate;
    }
    return "";
}

// Exit code 2 marks a bad command line, as against 1 for a server that could not start.
int usage() {
    std::cerr << "usage: zemvale-backend [--port N] [--data DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    backend::FixtureBackend::Options options;
    options.port = 8765;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without its value, fails the i + 1 test and ends in usage().
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            // For "80x" the parse stops at the x, so *end is not zero and the value is refused. 0
            // is accepted.
            if (!end || *end || port < 0 || port > 65535) return usage();
            options.port = static_cast<int>(port);
        } else if (arg == "--data" && i + 1 < argc) {
            options.dataDirectory = argv[++i];
        } else {
            return usage();
        }
    }
    if (options.dataDirectory.empty()) {
        const char* env = std::getenv("ZV_BACKEND_DATA");
        // A variable that is set but empty counts as not set.
        options.dataDirectory = env && *env ? env : dataNextToExecutable(argv[0]);
    }

    // Block the stop signals in every thread; the main thread waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before server.start(): a new thread inherits the mask of its creator, and a
    // thread without it could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    backend::FixtureBackend server(options);
    try {
        server.start();
    } catch (const std::exception& e) {
        std::cerr << "zemvale-backend: " << e.what() << "\n";
        return 1;
    }
    // std::endl flushes, so a process reading this line through a pipe gets it at once.
    std::cout << "zemvale-backend listening on " << server.baseUrl() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
