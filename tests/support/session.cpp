#include "support/session.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <variant>

#include "dos/cp852.h"
#include "platform/posix_files.h"
#include "screen/console.h"
#include "shell/startup.h"
#include "support/scripted_terminal.h"
#include "support/temp_directory.h"

namespace tasto::test {

namespace {

// Thrown into the program when the session is over and it asks for another key.
struct ScriptEnd {};

constexpr long dayMs = 24L * 3600 * 1000;

long toMs(const TimeOfDay& t) {
    return ((t.hour * 60L + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

}  // namespace

struct Session::State final : Speaker, Clock {
    struct Pause {
        long remainingMs;
    };
    // The program stopped (Ctrl+Z) at a wait for keys, and brought back after this long.
    struct Stop {
        long ms;
    };
    using Event = std::variant<uint8_t, Pause, Stop>;

    std::mutex mutex;
    std::condition_variable changed;
    bool programTurn = false;  // who may run: the program or the test
    bool closed = false;
    bool finished = false;

    std::deque<Event> script;
    long startMs = 0;
    long elapsed = 0;
    // 80x25 cells that never change; its keys come from the script, one a read.
    ScriptedTerminal terminal;
    std::vector<PlayedTone> played;
    std::optional<ProgramEnd> end;
    TempDirectory directory{"tasto-session"};
    std::filesystem::path previousDirectory;
    std::thread program;
    // As the program in the build tree, which reads the build's own copy of the texts.
    PosixFiles files{TASTO_PROGRAM};
    ExerciseJournal* journal = nullptr;

    State() {
        terminal.atRead = [this](std::optional<Milliseconds> timeout) {
            if (std::optional<uint8_t> code = readKey(timeout)) terminal.batches.push_back({*code});
        };
    }

    std::optional<uint8_t> readKey(std::optional<Milliseconds> timeout) {
        std::unique_lock lock(mutex);
        long budget = timeout ? timeout->count() : -1;
        for (;;) {
            if (!script.empty()) {
                Event& next = script.front();
                if (auto* code = std::get_if<uint8_t>(&next)) {
                    uint8_t result = *code;
                    script.pop_front();
                    return result;
                }
                if (auto* stop = std::get_if<Stop>(&next)) {
                    elapsed += stop->ms;
                    terminal.stopped += Milliseconds(stop->ms);
                    script.pop_front();
                    continue;
                }
                auto& pause = std::get<Pause>(next);
                if (budget >= 0 && budget < pause.remainingMs) {
                    elapsed += budget;
                    pause.remainingMs -= budget;
                    return std::nullopt;
                }
                elapsed += pause.remainingMs;
                if (budget >= 0) budget -= pause.remainingMs;
                script.pop_front();
                continue;
            }
            // A look at the keyboard does not wait: only time the test lets pass does.
            if (budget == 0) return std::nullopt;
            yieldToTest(lock);
        }
    }

    // -- Speaker
    void play(std::span<const ToneStep> steps) override {
        std::lock_guard lock(mutex);
        for (const ToneStep& step : steps) {
            played.push_back({step, elapsed});
            elapsed += step.ms;
        }
    }

    // -- Clock
    TimeOfDay now() override {
        std::lock_guard lock(mutex);
        long ms = (startMs + elapsed) % dayMs;
        return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
    }

    void sleepFor(Milliseconds duration) override {
        std::lock_guard lock(mutex);
        elapsed += duration.count();
    }

    // The session's own milliseconds, which setClock does not move.
    Milliseconds monotonic() override {
        std::lock_guard lock(mutex);
        return Milliseconds(elapsed);
    }

    // Hands control to the test until it adds to the script or ends the session.
    void yieldToTest(std::unique_lock<std::mutex>& lock) {
        programTurn = false;
        changed.notify_all();
        changed.wait(lock, [&] { return programTurn; });
        if (closed && script.empty()) throw ScriptEnd{};
    }

    // Lets the program run until it waits for input or ends.
    void runProgram() {
        std::unique_lock lock(mutex);
        if (finished) return;
        programTurn = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !programTurn; });
    }

    void programMain() {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return programTurn; });
        }
        std::optional<ProgramEnd> result;
        try {
            result = runTasto({terminal, *this, *this, files, journal});
        } catch (ScriptEnd&) {
        }
        std::lock_guard lock(mutex);
        end = result;
        finished = true;
        programTurn = false;
        changed.notify_all();
    }
};

Session Session::fresh(SessionSetup setup) {
    auto state = std::make_unique<State>();
    const std::filesystem::path& directory = state->directory.path();
    if (setup.passwordFile) writeFreshPasswordFile(directory);
    if (setup.prepare) setup.prepare(directory);
    state->previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    state->startMs = toMs(setup.time);
    state->journal = setup.journal;
    State* raw = state.get();
    state->program = std::thread([raw] { raw->programMain(); });
    state->runProgram();
    return Session(std::move(state));
}

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}
Session::Session(Session&&) noexcept = default;

Session::~Session() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->script.clear();
    }
    while (!state_->finished) state_->runProgram();
    state_->program.join();
    std::filesystem::current_path(state_->previousDirectory);
}

Session& Session::keys(std::string_view utf8) {
    {
        std::lock_guard lock(state_->mutex);
        while (!utf8.empty()) {
            auto decoded = decodeUtf8(utf8);
            if (!decoded) throw std::invalid_argument("keys: malformed UTF-8");
            uint8_t code;
            if (decoded->value < 32) {
                code = static_cast<uint8_t>(decoded->value);
            } else if (auto cp = unicodeToCp852(decoded->value)) {
                code = *cp;
            } else {
                throw std::invalid_argument("keys: a character code page 852 lacks");
            }
            state_->script.emplace_back(code);
            utf8.remove_prefix(decoded->length);
        }
    }
    state_->runProgram();
    return *this;
}

Session& Session::codes(std::initializer_list<uint8_t> codes) {
    {
        std::lock_guard lock(state_->mutex);
        for (uint8_t code : codes) state_->script.emplace_back(code);
    }
    state_->runProgram();
    return *this;
}

Session& Session::wait(double seconds) {
    return waitMs(static_cast<long>(seconds * 1000 + 0.5));
}

Session& Session::waitMs(long milliseconds) {
    {
        std::lock_guard lock(state_->mutex);
        state_->script.emplace_back(State::Pause{milliseconds});
    }
    state_->runProgram();
    // Time the program did not spend waiting for a key still passes.
    std::lock_guard lock(state_->mutex);
    if (!state_->script.empty() && std::holds_alternative<State::Pause>(state_->script.back())) {
        state_->elapsed += std::get<State::Pause>(state_->script.back()).remainingMs;
        state_->script.pop_back();
    }
    return *this;
}

Session& Session::stop(double seconds) {
    {
        std::lock_guard lock(state_->mutex);
        state_->script.emplace_back(State::Stop{static_cast<long>(seconds * 1000 + 0.5)});
    }
    state_->runProgram();
    return *this;
}

Session& Session::setClock(TimeOfDay time) {
    std::lock_guard lock(state_->mutex);
    state_->startMs = ((toMs(time) - state_->elapsed) % dayMs + dayMs) % dayMs;
    return *this;
}

const TextScreen& Session::screen() const {
    return state_->terminal.shown;
}

std::string Session::text(int column, int row, int length) const {
    std::string codes;
    for (int c = column; c < column + length && c <= TextScreen::columns; ++c)
        codes += static_cast<char>(state_->terminal.shown.cell(c, row).code);
    return cp852ToUtf8(codes);
}

std::string Session::row(int row) const {
    std::string codes;
    for (int c = 1; c <= TextScreen::columns; ++c)
        codes += static_cast<char>(state_->terminal.shown.cell(c, row).code);
    codes.erase(codes.find_last_not_of(' ') + 1);
    return cp852ToUtf8(codes);
}

CellView Session::cell(int column, int row) const {
    const Cell& c = state_->terminal.shown.cell(column, row);
    return {cp852ToUtf8(std::string(1, static_cast<char>(c.code))), c.code, c.foreground(),
            c.background(), c.blink()};
}

bool Session::atMainMenu() const {
    return text(18, 3, 8) == "< Uvod >" && text(53, 3, 11) == "< Lekcije >" &&
           text(14, 25, 52) == "< Odaberite opciju pritiskom na osvijetljeno slovo >";
}

const RunState& Session::state() const {
    // The program waits for the test while the test looks, and its binding holds the state.
    if (state_->finished) throw std::logic_error("the program has ended, and its state with it");
    return runState();
}

int Session::cursorColumn() const {
    return state_->terminal.shown.cursorScreenColumn();
}
int Session::cursorRow() const {
    return state_->terminal.shown.cursorScreenRow();
}
int Session::frames() const {
    return static_cast<int>(state_->terminal.frames.size());
}
int Session::changedFrames() const {
    return state_->terminal.changedFrames;
}
const std::vector<PlayedTone>& Session::tones() const {
    return state_->played;
}
void Session::clearTones() {
    state_->played.clear();
}
const std::vector<KeyUse>& Session::keyUses() const {
    return state_->terminal.keyUses;
}

int Session::bells() const {
    return state_->terminal.bells;
}
TimeOfDay Session::now() const {
    return state_->now();
}
long Session::elapsedMs() const {
    return state_->elapsed;
}
bool Session::ended() const {
    return state_->end.has_value();
}
int Session::exitCode() const {
    return state_->end ? state_->end->exitCode : -1;
}
std::string Session::report() const {
    return state_->end ? state_->end->report : "";
}
const std::filesystem::path& Session::directory() const {
    return state_->directory.path();
}

}  // namespace tasto::test
