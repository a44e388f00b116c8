#pragma once
// The DOS console, emulated: free functions over the one console that start-up binds to
// a set of devices. Writes change only the screen model; the model goes to the terminal
// whenever the program is about to wait (a key read, a key test, a pause, a signal, the
// end), so every wait shows what was drawn before it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/cp852.h"
#include "dos/devices.h"
#include "dos/files.h"
#include "dos/key_path.h"
#include "dos/keys.h"
#include "dos/program_end.h"
#include "dos/text_screen.h"
#include "screen/run_state.h"
#include "screen/terminal_rules.h"

namespace tasto {

namespace detail {

// What a bound console holds; only the console's own functions reach into it.
struct Console {
    explicit Console(Devices d) : devices(d), terminal(d.terminal, screen) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Devices devices;
    TextScreen screen;
    // The terminal as the screens meet it, with the keys taken from it but not yet read:
    // keyWaiting looks ahead.
    TerminalRules terminal;
    // What the terminal was last told the keys are read for.
    KeyUse keyUse;
    RunState run;
};

}  // namespace detail

// Binds the console to devices for as long as the binding lives: a fresh screen model,
// the whole screen as the window, light grey on black, an empty key buffer, and a fresh
// run state. The binding holds all of it; the console it replaced comes back afterwards.
class ConsoleBinding {
public:
    explicit ConsoleBinding(Devices devices);
    ~ConsoleBinding();
    ConsoleBinding(const ConsoleBinding&) = delete;
    ConsoleBinding& operator=(const ConsoleBinding&) = delete;

private:
    detail::Console console_;
    // The screen, what the display shows and the terminal's rules: every key works on them.
    KeyPathData warm_{&console_, sizeof console_};
    detail::Console* replaced_;
};

// The bound console's screen model, for the code that presents or inspects it.
const TextScreen& consoleScreen();

// The state of the run the console is bound for.
RunState& runState();

void moveCursor(int column, int row);
void setWindow(int left, int top, int right, int bottom);
void clearWindow();
void setForeground(int colour);
void setBackground(int colour);
void writeText(TextView text);
void writeChar(uint8_t code);
void writeBlanks(int count);
// The number right-aligned in at least `minimumWidth` columns.
void writeNumber(long value, int minimumWidth = 0);
void newLine();
int cursorColumn();
int cursorRow();

// Waits for a key; an extended key gives 0 and, on the next call, its second code. The
// terminal is told of the places of the screen that stand for keys, if any.
uint8_t readKeyCode(std::span<const KeySpot> spots = {});
// Waits for a key typed in an exercise, where `due` is the character to type (none in free
// typing); as readKeyCode, and the terminal is told what the key is read for.
uint8_t readTypedKey(std::optional<uint8_t> due);
// True when a key waits; it stays unread.
bool keyWaiting();
// Waits until a key waits or the time has passed; the key stays unread.
bool waitForKey(Milliseconds timeout, std::span<const KeySpot> spots = {});

// Echoed line input at the cursor: codes 32 to 255 are taken, at most 126; Backspace
// removes the last, Escape all; other control codes and extended keys are ignored; Enter
// ends and moves to the start of the next row. Returns the first `capacity` characters.
// With `shownAs` every character taken is shown as that code instead of itself.
Text readLineInput(std::size_t capacity, std::optional<uint8_t> shownAs = std::nullopt);

// Sounds the steps and returns when they have had their time.
void playTones(std::span<const ToneStep> steps);
void pauseMs(unsigned milliseconds);
TimeOfDay readClock();
// The clock's monotonic reading, for measuring in milliseconds.
Milliseconds readMillisecondClock();
// When the key last read came in, on that clock: keys typed while a signal sounded or the
// program paused came before they could be read. The moment it was read where the display
// does not tell.
Milliseconds arrivalOfLastKey();
// How long the program has been stopped in all since it started.
Milliseconds timeStopped();

// Hands a finished exercise to the journal of the bound devices; nothing without one.
void keepInJournal(const ExerciseRecord& exercise);

// Sends the screen model to the terminal now, as every wait does first.
void presentScreen();

// The file and environment services of the bound devices.
FileServices& consoleFiles();
std::string environmentValue(const std::string& name);
std::string searchPath(const std::string& name, std::string_view directories);

// Blanks the whole screen in light grey on black, the plain colours of a DOS console, and
// has the terminal clear itself in its own plain colours with the cursor at its top-left:
// the last step of a normal end, so that the shell's prompt comes back where `clear`
// would leave it.
void clearTerminal();

// Ends the program with the exit code; the screen keeps its contents. A note is one line
// for standard error once the terminal is restored, below the screen.
[[noreturn]] void endProgram(int exitCode, std::string note = {});

}  // namespace tasto
