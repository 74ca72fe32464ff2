// outpost-publisher: the publisher emulator as a program of its own, until interrupted.
#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>

#include "tools/publisher-emulator/PublisherEmulator.h"

int main(int argc, char** argv) {
    CLI::App app("Serves the publisher's protocols on 127.0.0.1 from the files of a data folder.", "outpost-publisher");
    int port = 0;
    std::filesystem::path data;
    app.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--data", data, "folder of the answers (assets/publisher)")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so only the wait below receives them.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
    try {
        publisher::PublisherEmulator emulator(data, port);
        std::cout << "outpost-publisher: listening on " << emulator.baseUrl() << std::endl;
        int signal = 0;
        sigwait(&quit, &signal);
    } catch (const std::exception& e) {
        std::cerr << "outpost-publisher: error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
