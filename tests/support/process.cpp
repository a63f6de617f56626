// SPDX-License-Identifier: MIT
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

// The current process's environment, from which the child's environment is built so that extra_env
// can override single entries.
extern char** environ;

Process::Process(const std::vector<std::string>& argv, const std::string& working_dir,
                 const std::vector<std::string>& extra_env) {
    // Pairs with the pid so each Process gets its own capture files, even across test programs
    // running side by side: the third Process made by pid 4242 writes proc_4242_2.out and
    // proc_4242_2.err.
    static int counter = 0;
    const std::string base = std::filesystem::temp_directory_path().string() + "/proc_" +
                             std::to_string(getpid()) + "_" + std::to_string(counter++);
    out_path_ = base + ".out";
    err_path_ = base + ".err";

    std::vector<std::string> env;
    // An inherited entry is dropped when an extra_env entry has the same name before its '=', so
    // with extra_env {"HOME=/x"} the inherited HOME is left out and all extra_env entries are
    // appended once at the end.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra_env)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());

    pid_ = fork();
    if (pid_ == 0) {
        // In the child only: standard output and error go to the capture files, and standard input
        // reads /dev/null so the program never waits for input.
        int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Makes the child the leader of its own process group, so kill(-pid_) in the destructor
        // and in wait() also reaches any processes it starts.
        setpgid(0, 0);
        // Exit status 126 marks an unusable working directory and 127 a failed execve, so a test
        // can tell these apart from the program's own codes.
        if (chdir(working_dir.c_str()) != 0) _exit(126);
        std::vector<char*> args, envp;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // execve does no PATH search, so argv[0] must be a path; the argument and environment
        // arrays point into strings that live until the exec.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
}

Process::~Process() {
    if (pid_ > 0 && !reaped_) {
        // The group is killed first, then the process itself; waitpid then reaps it so no zombie
        // is left before the capture files are removed.
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    std::remove(out_path_.c_str());
    std::remove(err_path_.c_str());
}

bool Process::running() {
    if (reaped_) return false;
    // A non-blocking poll; once the child is reaped, status_ keeps its final status and later
    // calls return false without polling again.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

ProcessResult Process::wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 20 ms. On timeout the result keeps the defaults exited false and exit_code -1,
    // but still carries the output captured so far.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!reaped_) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        reaped_ = true;
        ProcessResult r;
        r.out = read_file(out_path_);
        r.err = read_file(err_path_);
        return r;
    }
    ProcessResult r;
    r.exited = WIFEXITED(status_);
    // A process ended by a signal reports exited false and exit code -1.
    r.exit_code = r.exited ? WEXITSTATUS(status_) : -1;
    r.out = read_file(out_path_);
    r.err = read_file(err_path_);
    return r;
}

std::string Process::out_so_far() const {
    // Reads the file while the child may still be writing, so the text can be partial.
    return read_file(out_path_);
}

std::string Process::err_so_far() const {
    return read_file(err_path_);
}

std::string run_command(const std::string& command, int* exit_code) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // When popen fails the output is empty and exit_code is left untouched.
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // pclose waits for the shell; a shell that did not exit normally yields exit code -1.
    int status = pclose(pipe);
    if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts; a limit of zero gives exactly this one check.
    return condition();
}

TempDir::TempDir() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/dhtest_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why it is given the string's writable buffer;
    // without a directory the test cannot go on, so the process aborts.
    if (!mkdtemp(templ.data())) std::abort();
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// Starts Xvfb with -displayfd and returns the display number it reports, or "" when it does not
// report one.
std::string start_xvfb(const std::string& screen, int& pid) {
    int fds[2];
    // Xvfb writes its display number into this pipe's write end, whose descriptor number is passed
    // with -displayfd.
    if (pipe(fds) != 0) return "";
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", "+extension", "GLX", "+extension", "RANDR",
               (char*)nullptr);
        _exit(127);
    }
    // The parent closes its copy of the write end, so the read loop sees end of file if Xvfb exits
    // before reporting, leaving the number empty or partial.
    close(fds[1]);
    std::string number;
    char c;
    // Xvfb writes the display number and a line feed once it accepts connections.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    return number;
}

bool can_connect(const std::string& name) {
    Display* d = XOpenDisplay(name.c_str());
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen) {
    // Servers started at the same moment by tests running side by side can trip over each
    // other's lock files; a server that cannot be reached is replaced by a new one. The server
    // runs with -noreset: otherwise the check's own disconnect resets it, and a client that
    // connects during the reset is refused.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // start_xvfb sets pid_ whenever fork succeeds, even when no number was reported, so a
        // failed attempt's server is stopped below.
        const std::string number = start_xvfb(screen, pid_);
        if (!number.empty() && can_connect(":" + number)) {
            name_ = ":" + number;
            return;
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        // The wait grows as 200, 400, 600, 800 and 1000 ms; after five failures name_ stays empty
        // and ok() is false.
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * (attempt + 1)));
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
    }
}

std::string VirtualDisplay::run(const std::string& command, int* exit_code) const {
    // The assignment is prefixed to the shell command line, so only that command sees this server:
    // ":3" gives "DISPLAY=:3 xdotool ...".
    return run_command("DISPLAY=" + name_ + " " + command, exit_code);
}

void copy_game_run_dir(const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path build(DH_TEST_BUILD_DIR);
    fs::create_directories(to);
    // Copies the contents of build/run into `to`; this copy throws on failure, while the warm
    // lightmap data below is optional and is skipped when absent.
    fs::copy(build / "run", to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path warm = build / "tests" / "warm_run" / "data";
    std::error_code ec;
    if (fs::is_directory(warm, ec))
        fs::copy(warm, fs::path(to) / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}
