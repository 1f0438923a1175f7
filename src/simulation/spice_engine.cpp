// SPDX-License-Identifier: MIT
#include "simulation/spice_engine.h"

#include <ngspice/sharedspice.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quimbrell::simulation {

namespace {

using namespace std::chrono_literals;

// What ngspice's callbacks report, shared with its background thread.
struct Engine_state {
    // Changed is notified by Controlled_exit and Background_thread; Run_in_background waits on it,
    // under Mutex, for the start and end of a run.
    std::mutex Mutex;
    std::condition_variable Changed;
    // Only the first line that Reports_failure matches is kept, so the reason given is the
    // earliest one; later lines are ignored unless Failure_lines_to_add asks for them.
    std::optional<std::string> Failure;  // the first failure line since the last reset
    int Failure_lines_to_add = 0;        // "Error on line N": the card and the reason follow
    // Nothing here ever clears it, so once set, Get refuses the engine for the rest of the
    // process.
    bool Exit_requested = false;  // or ngspice is otherwise unusable from now on
    bool Thread_started = false, Thread_ended = false;

    // Set before a background run starts, cleared after it has ended.
    std::atomic<bool> Watching = false;
    // Called on ngspice's thread with (time, value) for each point of the watched vector; the two
    // indexes are found on the first data after each init and reset to -1 for each run.
    std::function<void(double, double)> On_point;
    std::string Watched_vector;
    int Time_index = -1, Watched_index = -1;
};

// The one shared state, because ngspice is started with no user pointer, so its callbacks can only
// reach a global.
Engine_state State;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Case-insensitive substring match: a line containing "Singular matrix" or "timestep too small"
// anywhere counts, whatever else it says.
bool Reports_failure(const std::string& line) {
    static const char* const markers[] = {"error", "singular matrix", "too small", "aborted", "stepping failed"};
    const std::string lower = Lower(line);
    return std::any_of(std::begin(markers), std::end(markers),
                       [&](const char* marker) { return lower.find(marker) != std::string::npos; });
}

// ngspice's calls keep the caller's floating-point state as it was (the
// calculation in the same process relies on it).
class Fp_state_guard {
public:
    // Saves the whole floating-point environment (rounding mode, exception flags) and restores it
    // when the scope ends, undoing whatever ngspice changed in between.
    Fp_state_guard() { std::fegetenv(&saved_); }
    ~Fp_state_guard() { std::fesetenv(&saved_); }
    Fp_state_guard(const Fp_state_guard&) = delete;
    Fp_state_guard& operator=(const Fp_state_guard&) = delete;

private:
    std::fenv_t saved_;
};

int Send_char(char* text, int, void*) {
    std::string line = text ? text : "";
    for (const char* stream : {"stdout ", "stderr "})
        if (line.starts_with(stream)) line.erase(0, 7);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    line.erase(0, first);
    std::lock_guard lock(State.Mutex);
    if (State.Failure && State.Failure_lines_to_add > 0) {
        *State.Failure += (State.Failure->ends_with(':') ? " " : "; ") + line;
        --State.Failure_lines_to_add;
    } else if (!State.Failure && Reports_failure(line)) {
        State.Failure = line;
        State.Failure_lines_to_add = Lower(line).starts_with("error on line") ? 2 : 0;
    }
    return 0;
}

int Send_status(char*, int, void*) { return 0; }

// Keeps an earlier failure line as the message in preference to the generic one, and wakes
// Run_in_background so it does not wait out its timeouts.
int Controlled_exit(int status, NG_BOOL, NG_BOOL quit, int, void*) {
    std::lock_guard lock(State.Mutex);
    State.Exit_requested = true;
    if (!State.Failure)
        State.Failure = quit ? "quit" : "ngspice: controlled exit, status " + std::to_string(status);
    State.Changed.notify_all();
    return 0;
}

// A new set of vectors may order them differently, so the indexes are looked up again on the next
// data.
int Send_init_data(pvecinfoall, int, void*) {
    State.Time_index = State.Watched_index = -1;
    return 0;
}

int Send_data(pvecvaluesall values, int, int, void*) {
    // Points arriving outside a watched run are dropped, so On_point is never called once
    // Run_in_background has cleared it.
    if (!State.Watching.load(std::memory_order_acquire) || !values) return 0;
    if (State.Time_index < 0 || State.Watched_index < 0) {
        for (int i = 0; i < values->veccount; ++i) {
            const std::string name = Lower(values->vecsa[i]->name);
            // The scale vector is taken as time; the watched one matches as "out" or "v(out)" in
            // lower case. Until both are found, points are dropped.
            if (values->vecsa[i]->is_scale) State.Time_index = i;
            if (name == State.Watched_vector || name == "v(" + State.Watched_vector + ")") State.Watched_index = i;
        }
        if (State.Time_index < 0 || State.Watched_index < 0) return 0;
    }
    // Only the real parts are passed on.
    State.On_point(values->vecsa[State.Time_index]->creal, values->vecsa[State.Watched_index]->creal);
    return 0;
}

// ngspice calls this with true when its background thread has ENDED and with
// false when it starts, whatever the header's comment on the argument says.
int Background_thread(NG_BOOL not_running, int, void*) {
    // Both flags only turn true here; Run_in_background resets them before each run.
    std::lock_guard lock(State.Mutex);
    (not_running ? State.Thread_ended : State.Thread_started) = true;
    State.Changed.notify_all();
    return 0;
}

// Each public call resets first and reads after, so a failure returned belongs to that call alone.
void Reset_failure() {
    std::lock_guard lock(State.Mutex);
    State.Failure.reset();
    State.Failure_lines_to_add = 0;
}

std::optional<std::string> Failure_since_reset() {
    std::lock_guard lock(State.Mutex);
    return State.Failure;
}

// ngSpice_Command takes a non-const char*, hence the copy; its return value is not used, failures
// come through Send_char.
int Command_text(const std::string& command) {
    std::string text = command;
    return ngSpice_Command(text.data());
}

}  // namespace

std::variant<Spice_engine*, std::string> Spice_engine::Get() {
    static Spice_engine engine;
    // Runs once; a failed start is remembered and returned on every later call.
    static std::optional<std::string> start_failure = [] () -> std::optional<std::string> {
        Fp_state_guard fp;
        // ngspice runs a ".spiceinit" it finds in the current folder: start it
        // in the root folder so that a stray file there cannot run commands.
        const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The move is made only if the current folder could be opened, so that it can be returned
        // to.
        const bool moved = folder >= 0 && chdir("/") == 0;
        const int status = ngSpice_Init(Send_char, Send_status, Controlled_exit, Send_data, Send_init_data,
                                        Background_thread, nullptr);
        if (moved && fchdir(folder) != 0) {
            // The folder is gone; the process stays in "/".
        }
        if (folder >= 0) close(folder);
        if (status != 0) return "ngspice: initialisation returned " + std::to_string(status);
        return std::nullopt;
    }();
    if (start_failure) return *start_failure;
    std::lock_guard lock(State.Mutex);
    // A controlled exit or a thread that would not stop makes every later call fail with the same
    // text.
    if (State.Exit_requested) return State.Failure.value_or("ngspice: exit");
    return &engine;
}

std::optional<std::string> Spice_engine::Load(const std::vector<std::string>& deck_lines) {
    // Drops the previous circuit and its vectors first; the lines are copied because ngSpice_Circ
    // takes a null-terminated array of mutable strings.
    Clear();
    Reset_failure();
    std::vector<std::string> lines = deck_lines;
    std::vector<char*> pointers;
    for (auto& line : lines) pointers.push_back(line.data());
    pointers.push_back(nullptr);
    {
        Fp_state_guard fp;
        ngSpice_Circ(pointers.data());
    }
    if (auto failure = Failure_since_reset()) return failure;
    // No current plot after loading means the circuit was not taken, even when no failure line was
    // printed.
    if (!ngSpice_CurPlot()) return "ngspice: no circuit";
    return std::nullopt;
}

std::optional<std::string> Spice_engine::Command(const std::string& command) {
    Reset_failure();
    {
        Fp_state_guard fp;
        Command_text(command);
    }
    return Failure_since_reset();
}

std::variant<Spice_engine::Background_end, std::string> Spice_engine::Run_in_background(const Background_run& run) {
    Reset_failure();
    {
        std::lock_guard lock(State.Mutex);
        State.Thread_started = State.Thread_ended = false;
        State.On_point = run.On_point;
        State.Watched_vector = Lower(run.Watched_vector);
        State.Time_index = State.Watched_index = -1;
    }
    // Set with release after the callback and vector name are in place, so Send_data never sees
    // Watching without them.
    State.Watching.store(true, std::memory_order_release);
    {
        Fp_state_guard fp;
        // The "bg_" prefix runs the command on ngspice's own thread, so this thread stays free to
        // poll and halt it.
        Command_text("bg_" + run.Command);
    }

    // ngSpice_running() turns true only once the thread has started, so wait
    // for that first; its end is seen by polling, the callback only wakes us.
    const auto ended = [] {
        std::unique_lock lock(State.Mutex);
        return State.Thread_ended || State.Exit_requested || (State.Thread_started && !ngSpice_running());
    };
    {
        std::unique_lock lock(State.Mutex);
        // Waits at most 10 s for the thread to start.
        State.Changed.wait_for(lock, 10s, [] { return State.Thread_started || State.Exit_requested; });
    }
    bool halted = false;
    if (!ended() && !ngSpice_running() && !State.Thread_started) {
        State.Watching = false;
        return std::string("ngspice: the background thread did not start");
    }
    // Wakes at least every 20 ms, so Keep_going is asked about 50 times a second; its first false
    // sends a single bg_halt and the loop then waits for the end.
    while (!ended()) {
        {
            std::unique_lock lock(State.Mutex);
            State.Changed.wait_for(lock, 20ms, [] { return State.Thread_ended || State.Exit_requested; });
        }
        if (!halted && !ended() && !run.Keep_going()) {
            halted = true;
            Fp_state_guard fp;
            Command_text("bg_halt");
        }
    }
    // Up to 200 × 5 ms = 1 s for ngspice to report the thread stopped.
    for (int i = 0; i < 200 && ngSpice_running(); ++i) std::this_thread::sleep_for(5ms);
    State.Watching.store(false, std::memory_order_release);
    {
        std::lock_guard lock(State.Mutex);
        // Dropping the callback releases whatever the caller's closure refers to before the
        // caller's frame goes away.
        State.On_point = nullptr;
        if (State.Exit_requested) return State.Failure.value_or("ngspice: exit");
    }
    if (ngSpice_running()) {
        // Left running, it would share ngspice's state with the next call.
        std::lock_guard lock(State.Mutex);
        State.Exit_requested = true;
        State.Failure = "ngspice: the background thread does not stop";
        return *State.Failure;
    }
    if (auto failure = Failure_since_reset()) return *failure;
    // Halted means Keep_going stopped the run; Finished means ngspice reached the end of the
    // analysis itself.
    return halted ? Background_end::Halted : Background_end::Finished;
}

std::vector<double> Spice_engine::Real_vector(const std::string& name) {
    std::string text = name;
    Fp_state_guard fp;
    const pvector_info info = ngGet_Vec_Info(text.data());
    // A copy of the current plot's data; empty when the vector is missing, not real, or has no
    // points.
    if (!info || !info->v_realdata || info->v_length <= 0) return {};
    return {info->v_realdata, info->v_realdata + info->v_length};
}

std::vector<std::complex<double>> Spice_engine::Complex_vector(const std::string& name) {
    std::string text = name;
    Fp_state_guard fp;
    const pvector_info info = ngGet_Vec_Info(text.data());
    // Empty when the vector is missing, has no complex data, or has no points.
    if (!info || !info->v_compdata || info->v_length <= 0) return {};
    std::vector<std::complex<double>> values;
    values.reserve(info->v_length);
    for (int i = 0; i < info->v_length; ++i)
        values.emplace_back(info->v_compdata[i].cx_real, info->v_compdata[i].cx_imag);
    return values;
}

void Spice_engine::Clear() {
    Fp_state_guard fp;
    // Removes all vectors and the circuit, so Real_vector and Complex_vector return nothing until
    // the next Load and run.
    Command_text("destroy all");
    Command_text("remcirc");
}

}  // namespace quimbrell::simulation
