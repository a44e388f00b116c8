#include "screen/screenkit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "dos/key_path.h"

namespace tasto {

namespace {

TASTO_KEY_PATH ColourState& colours() {
    return runState().colours;
}

constexpr auto schemes = std::to_array<ColourState>({
    {1, colour::white, colour::yellow, colour::blue},
    {2, colour::white, colour::yellow, colour::black},
    {3, colour::white, colour::lightBlue, colour::black},
    {4, colour::white, colour::lightGreen, colour::black},
    {5, colour::white, colour::lightCyan, colour::black},
    {6, colour::black, colour::blue, colour::lightGrey},
});

static_assert(schemes.size() == colourSchemeCount);
static_assert(schemes[0] == ColourState{}, "a run starts in scheme 1");
static_assert([] {
    for (std::size_t i = 0; i < schemes.size(); ++i)
        if (schemes[i].schemeNumber != static_cast<int16_t>(i + 1)) return false;
    return true;
}());

struct FrameGlyphs {
    uint8_t topLeft, bottomLeft, topRight, bottomRight, horizontal, vertical;
};

constexpr FrameGlyphs doubleFrame{201, 200, 187, 188, 205, 186};
constexpr FrameGlyphs singleFrame{218, 192, 191, 217, 196, 179};

void drawFrame(const FrameGlyphs& g, int left, int top, int right, int bottom) {
    auto put = [](int column, int row, uint8_t code) {
        moveCursor(column, row);
        writeChar(code);
    };
    put(left, top, g.topLeft);
    put(left, bottom, g.bottomLeft);
    put(right, top, g.topRight);
    put(right, bottom, g.bottomRight);
    for (int row : {top, bottom}) {
        moveCursor(left + 1, row);
        for (int column = left + 1; column < right; ++column) writeChar(g.horizontal);
    }
    for (int column : {left, right})
        for (int row = top + 1; row < bottom; ++row) put(column, row, g.vertical);
    parkCursor();
}

constexpr auto warningTones = std::to_array<ToneStep>({{800, 500}});
constexpr auto errorTones =
    std::to_array<ToneStep>({{250, 100}, {200, 100}, {150, 100}, {100, 100}});
constexpr std::array<ToneStep, 9> farewellTones = [] {
    std::array<ToneStep, 9> tones{};
    for (unsigned i = 1; i <= 9; ++i) tones[i - 1] = {500 * i, 200 - 20 * i};
    return tones;
}();

void signal(std::span<const ToneStep> tones) {
    if (runState().settings.soundSignalsOn) playTones(tones);
}

}  // namespace

ColourState colourScheme(int16_t number) {
    return schemes[static_cast<std::size_t>(number - 1)];
}

TASTO_KEY_PATH void useTextColour() {
    setForeground(colours().textColour);
}
TASTO_KEY_PATH void useAccentColour() {
    setForeground(colours().accentColour);
}
void useBlinkingAccentColour() {
    setForeground(blinking(colours().accentColour));
}
void useBlinkingTextColour() {
    setForeground(blinking(colours().textColour));
}
TASTO_KEY_PATH void useSchemeBackground() {
    setBackground(colours().backgroundColour);
}

void cycleColourScheme() {
    int16_t next = colours().schemeNumber == colourSchemeCount ? 1 : colours().schemeNumber + 1;
    colours() = colourScheme(next);
    useSchemeBackground();
    clearWindow();
}

void drawDoubleFrame(int left, int top, int right, int bottom) {
    drawFrame(doubleFrame, left, top, right, bottom);
}

void drawSingleFrame(int left, int top, int right, int bottom) {
    drawFrame(singleFrame, left, top, right, bottom);
}

namespace {

// The keys a foot names, as it spells them, upper-cased.
struct NamedKey {
    TextView name;
    uint8_t key;
};
constexpr auto namedKeys = std::to_array<NamedKey>({
    {"ENTER"_cp, key::enter},
    {"ESC"_cp, key::escape},
    {"SPACE"_cp, key::space},
});

std::optional<uint8_t> keyNamed(TextView name) {
    for (const NamedKey& named : namedKeys) {
        if (named.name.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), named.name.begin(), [](char typed, char written) {
                return key::upperCase(static_cast<uint8_t>(typed)) == static_cast<uint8_t>(written);
            }))
            return named.key;
    }
    return std::nullopt;
}

}  // namespace

// A text too long to centre (a long typed file name) starts at the left edge.
int centredColumn(TextView text) {
    return std::max(1, 40 - static_cast<int>(text.size() / 2));
}

void writeCentred(int row, TextView text) {
    moveCursor(centredColumn(text), row);
    writeText(text);
}

KeySpot centredSpot(int row, TextView text, uint8_t key) {
    return {centredColumn(text), row, static_cast<int>(text.size()), key};
}

std::vector<KeySpot> yesNoSpots(int column, int row, TextView question) {
    std::size_t at = question.codes().find("[D/N]");
    if (at == std::string_view::npos) return {};
    int start = column + static_cast<int>(at);
    return {{start, row, 2, 'D'}, {start + 3, row, 2, 'N'}};
}

std::vector<KeySpot> footSpots(TextView foot) {
    // The brackets and the dash are ASCII, the same codes in CP852.
    std::string_view codes = foot.codes();
    std::vector<KeySpot> spots;
    int column = centredColumn(foot);
    for (std::size_t start = codes.find("< "); start != std::string_view::npos;
         start = codes.find("< ", start + 1)) {
        std::size_t end = codes.find('>', start);
        std::size_t nameEnd = codes.find(" -", start);
        if (end == std::string_view::npos || nameEnd > end) continue;
        if (auto key = keyNamed(foot.substr(start + 2, nameEnd - start - 2)))
            spots.push_back(
                {column + static_cast<int>(start), 25, static_cast<int>(end - start + 1), *key});
    }
    return spots;
}

void writeAtLeft(int row, TextView text) {
    moveCursor(3, row);
    writeText(text);
}

void writeMenuItem(int column, int row, TextView text) {
    moveCursor(column, row);
    useAccentColour();
    writeChar(16);
    writeChar(' ');
    writeText(text.substr(0, 1));
    useTextColour();
    writeText(text.substr(1));
}

void parkCursor() {
    moveCursor(80, 25);
}

TASTO_KEY_PATH KeptWindow::KeptWindow()
    : window_(consoleScreen().window()), column_(cursorColumn()), row_(cursorRow()) {}

TASTO_KEY_PATH KeptWindow::~KeptWindow() {
    setWindow(window_.left, window_.top, window_.right, window_.bottom);
    moveCursor(column_, row_);
}

void drawScreenOutline(TextView footer, TextView header) {
    useSchemeBackground();
    clearWindow();
    useTextColour();
    drawSingleFrame(1, 1, 79, 25);
    useAccentColour();
    writeCentred(1, header);
    if (!footer.empty()) writeCentred(25, footer);
    useTextColour();
}

bool waitEnterOrEscape(std::span<const KeySpot> spots) {
    return waitForKeyIn({key::enter, key::escape}, spots) == key::enter;
}

uint8_t readMenuKey(std::span<const uint8_t> hotkeys, std::span<const KeySpot> spots) {
    parkCursor();
    for (;;) {
        uint8_t code = key::upperCase(readKeyCode(spots));
        if (std::find(hotkeys.begin(), hotkeys.end(), code) != hotkeys.end()) return code;
    }
}

uint8_t waitForKeyIn(std::initializer_list<uint8_t> accepted, std::span<const KeySpot> spots) {
    for (;;) {
        uint8_t code = readKeyCode(spots);
        if (std::find(accepted.begin(), accepted.end(), code) != accepted.end()) return code;
    }
}

void waitForEnter(std::span<const KeySpot> spots) {
    waitForKeyIn({key::enter}, spots);
}

bool askYesNo(std::span<const KeySpot> spots) {
    return key::upperCase(waitForKeyIn({'D', 'd', 'N', 'n'}, spots)) == 'D';
}

void warningSignal() {
    signal(warningTones);
}
void errorSignal() {
    signal(errorTones);
}
void farewellSignal() {
    signal(farewellTones);
}

void toggleSoundSignals() {
    bool& on = runState().settings.soundSignalsOn;
    on = !on;
}
void toggleSpeedMeter() {
    bool& on = runState().settings.speedMeterOn;
    on = !on;
}

TASTO_KEY_PATH DaySeconds secondsOfDay() {
    TimeOfDay t = readClock();
    return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace tasto
