#pragma once
// The session harness: the whole program against scripted devices. A test feeds keys and
// clock moves in, as a user's session would, and reads the screen, the tones played, the
// files written and the exit code back.
//
//   Session run = Session::fresh();       // temp working dir, start-up, title screen
//   run.keys("\r").keys("s").keys(" ");    // menu, lowercase drill, start
//   EXPECT_EQ(run.text(5, 8, 5), "w e p");
//
// The program runs on a thread of its own, but never at the same time as the test: each
// call hands it the new script and waits until it needs more input, so every run is
// deterministic. When the session ends the program's next key read unwinds it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/devices.h"
#include "dos/text_screen.h"
#include "screen/run_state.h"

namespace tasto::test {

struct CellView {
    std::string glyph;  // UTF-8
    uint8_t code;
    int foreground;
    int background;
    bool blink;
};

struct PlayedTone {
    ToneStep step;
    long startedAtMs;  // session clock, from the start of the session
};

struct SessionSetup {
    TimeOfDay time{10, 0, 0, 0};
    // Runs in the fresh working directory before the program starts.
    std::function<void(const std::filesystem::path&)> prepare;
    // Whether the working directory gets a password file without a password.
    bool passwordFile = true;
    // Keeps the exercises finished in the session; none when null. It must outlive the
    // session, and is used only while the program runs.
    ExerciseJournal* journal = nullptr;
};

class Session {
public:
    static Session fresh(SessionSetup setup = {});
    Session(Session&&) noexcept;
    ~Session();

    // Each UTF-8 character as its CP852 code, one key per character: "\r" is Enter,
    // "\x1b" Escape, "\b" Backspace.
    Session& keys(std::string_view utf8);
    Session& type(std::string_view utf8) { return keys(utf8); }
    // Raw DOS codes, e.g. {0, 68} for F10.
    Session& codes(std::initializer_list<uint8_t> codes);
    Session& extendedKey(uint8_t scanCode) { return codes({0, scanCode}); }
    // Lets time pass on the session clock.
    Session& wait(double seconds);
    Session& waitMs(long milliseconds);
    // The program stopped (Ctrl+Z) at its next wait for keys and brought back (fg) after
    // this long: the clocks move on, and the terminal counts the time stopped.
    Session& stop(double seconds);
    // Sets the session clock as a user setting the system clock would: a wait already
    // under way still runs for its own length.
    Session& setClock(TimeOfDay time);

    // The screen as last presented to the terminal.
    const TextScreen& screen() const;
    std::string text(int column, int row, int length) const;
    // A whole row, trailing blanks dropped.
    std::string row(int row) const;
    CellView cell(int column, int row) const;
    // Whether the main menu is what the screen shows: its captions and its footer.
    bool atMainMenu() const;
    // The cursor in screen coordinates.
    int cursorColumn() const;
    int cursorRow() const;
    // The run's state as the program has it now; a program that has ended has none.
    const RunState& state() const;
    // Frames presented so far, and how many of them changed the screen.
    int frames() const;
    int changedFrames() const;

    const std::vector<PlayedTone>& tones() const;
    void clearTones();
    int bells() const;
    // What the terminal was told the keys are read for, each change in order.
    const std::vector<KeyUse>& keyUses() const;
    TimeOfDay now() const;
    long elapsedMs() const;

    bool ended() const;
    int exitCode() const;
    std::string report() const;
    const std::filesystem::path& directory() const;

    struct State;

private:
    explicit Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Writes a password file without a password into the directory.
void writeFreshPasswordFile(const std::filesystem::path& directory);

}  // namespace tasto::test
