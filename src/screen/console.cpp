#include "screen/console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/colours.h"
#include "dos/file_names.h"
#include "dos/key_path.h"

namespace tasto {

namespace {

using detail::Console;

Console* bound = nullptr;

TASTO_KEY_PATH Console& console() {
    // A screen drawn before start-up binds the console is the program's own mistake, not
    // a failure of the run: it stops at once, with a line that says so.
    if (!bound) {
        std::fputs("tasto: the console is used before it is bound\n", stderr);
        std::abort();
    }
    return *bound;
}

}  // namespace

TASTO_KEY_PATH void presentScreen() {
    Console& c = console();
    for (int bells = c.screen.takeBells(); bells > 0; --bells) c.devices.terminal.ringBell();
    c.terminal.present();
}

ConsoleBinding::ConsoleBinding(Devices devices) : console_(devices), replaced_(bound) {
    bound = &console_;
}

ConsoleBinding::~ConsoleBinding() {
    bound = replaced_;
}

TASTO_KEY_PATH const TextScreen& consoleScreen() {
    return console().screen;
}

TASTO_KEY_PATH RunState& runState() {
    return console().run;
}

TASTO_KEY_PATH void moveCursor(int column, int row) {
    console().screen.moveCursor(column, row);
}
TASTO_KEY_PATH void setWindow(int left, int top, int right, int bottom) {
    console().screen.setWindow(left, top, right, bottom);
}
void clearWindow() {
    console().screen.clearWindow();
}
TASTO_KEY_PATH void setForeground(int colour) {
    console().screen.setForeground(colour);
}
TASTO_KEY_PATH void setBackground(int colour) {
    console().screen.setBackground(colour);
}
TASTO_KEY_PATH void writeText(TextView text) {
    console().screen.write(text);
}
TASTO_KEY_PATH void writeChar(uint8_t code) {
    console().screen.write(code);
}

TASTO_KEY_PATH void writeBlanks(int count) {
    static const Text blanks(TextScreen::columns, ' ');
    for (; count > 0; count -= TextScreen::columns)
        writeText(blanks.substr(0, static_cast<std::size_t>(count)));
}

TASTO_KEY_PATH void writeNumber(long value, int minimumWidth) {
    DecimalCodes digits(value);
    writeBlanks(minimumWidth - static_cast<int>(digits.size()));
    writeText(digits.view());
}

void newLine() {
    writeChar(13);
    writeChar(10);
}

TASTO_KEY_PATH int cursorColumn() {
    return console().screen.cursorColumn();
}
TASTO_KEY_PATH int cursorRow() {
    return console().screen.cursorRow();
}

namespace {

TASTO_KEY_PATH void useKeysFor(const KeyUse& use) {
    Console& c = console();
    if (c.keyUse == use) return;
    c.keyUse = use;
    c.devices.terminal.useKeysFor(use);
}

// What the journal could not write when the exercise ended, because another program
// held it, is written while the program waits; none when nothing is left.
TASTO_KEY_PATH std::optional<Milliseconds> writeKeptRecords() {
    ExerciseJournal* journal = console().devices.journal;
    return journal ? journal->writeKept() : std::nullopt;
}

TASTO_KEY_PATH uint8_t readKeyFor(const KeyUse& use) {
    Console& c = console();
    useKeysFor(use);
    if (!c.terminal.keyReady()) {
        std::optional<Milliseconds> retry = writeKeptRecords();
        presentScreen();
        while (!c.terminal.waitForKey(retry)) retry = writeKeptRecords();
    }
    return c.terminal.takeKey();
}

}  // namespace

uint8_t readKeyCode(std::span<const KeySpot> spots) {
    return readKeyFor({false, std::nullopt, {spots.begin(), spots.end()}});
}

TASTO_KEY_PATH uint8_t readTypedKey(std::optional<uint8_t> due) {
    return readKeyFor({true, due, {}});
}

bool waitForKey(Milliseconds timeout, std::span<const KeySpot> spots) {
    Console& c = console();
    useKeysFor({false, std::nullopt, {spots.begin(), spots.end()}});
    if (c.terminal.keyReady()) return true;
    writeKeptRecords();
    presentScreen();
    return c.terminal.waitForKey(timeout);
}

bool keyWaiting() {
    return waitForKey(Milliseconds(0));
}

Text readLineInput(std::size_t capacity, std::optional<uint8_t> shownAs) {
    constexpr std::size_t longestLine = 126;
    struct CursorShown {
        TerminalRules& terminal;
        explicit CursorShown(TerminalRules& t) : terminal(t) { terminal.showCursor(true); }
        ~CursorShown() { terminal.showCursor(false); }
    } cursorShown(console().terminal);
    Text line;
    for (;;) {
        uint8_t code = readKeyCode();
        if (code == key::enter) break;
        if (code == key::extendedKey) {
            readKeyCode();  // the second code of an extended key is not a character
        } else if (code == key::backspace || code == key::escape) {
            std::size_t keep = code == key::backspace && !line.empty() ? line.size() - 1 : 0;
            while (line.size() > keep) {
                line.pop_back();
                writeText(TextView::fromCodes("\b \b"));  // back, a blank over it, back again
            }
        } else if (code >= 32 && line.size() < longestLine) {
            line += static_cast<char>(code);
            writeChar(shownAs.value_or(code));
        }
    }
    newLine();
    if (line.size() > capacity) line.resize(capacity);
    return line;
}

// Keys typed during a pause or a tone are taken before the next one, so that a Ctrl+C
// among them ends the program there, not only at the next key read.
void playTones(std::span<const ToneStep> steps) {
    console().terminal.takeWaitingKeys();
    presentScreen();
    console().devices.speaker.play(steps);
}

void pauseMs(unsigned milliseconds) {
    console().terminal.takeWaitingKeys();
    presentScreen();
    console().devices.clock.sleepFor(Milliseconds(milliseconds));
}

TASTO_KEY_PATH TimeOfDay readClock() {
    return console().devices.clock.now();
}

Milliseconds readMillisecondClock() {
    return console().devices.clock.monotonic();
}

TASTO_KEY_PATH Milliseconds arrivalOfLastKey() {
    Console& c = console();
    return c.terminal.arrivalOfKeyTaken().value_or(c.devices.clock.monotonic());
}

TASTO_KEY_PATH Milliseconds timeStopped() {
    return console().devices.terminal.timeStopped();
}

void keepInJournal(const ExerciseRecord& exercise) {
    if (ExerciseJournal* journal = console().devices.journal) journal->record(exercise);
}

FileServices& consoleFiles() {
    return console().devices.files;
}
std::string environmentValue(const std::string& name) {
    return consoleFiles().environmentValue(name);
}
std::string searchPath(const std::string& name, std::string_view directories) {
    return searchPath(consoleFiles(), name, directories);
}

void clearTerminal() {
    Console& c = console();
    c.screen.setWindow(1, 1, TextScreen::columns, TextScreen::rows);
    c.screen.setBackground(colour::black);
    c.screen.setForeground(colour::lightGrey);
    c.screen.clearWindow();
    c.terminal.clearTerminal();
}

void endProgram(int exitCode, std::string note) {
    presentScreen();
    throw ProgramEnd{exitCode, std::move(note)};
}

}  // namespace tasto
