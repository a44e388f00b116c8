#include "text/practice_text.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "dos/character_classes.h"
#include "screen/screenkit.h"
#include "text/prepared_texts.h"

namespace tasto {

namespace {

constexpr std::size_t typedNameCapacity = 255;

// Stands for a decoded character CP852 lacks, or a byte of no UTF-8 character: no line
// takes it, yet it is still more of the file after a complete line.
constexpr char missingFromCodePage = 0;

struct Utf8Reading {
    Text codes;
    bool wellFormed = true;
    bool multiByte = false;
};

Utf8Reading readAsUtf8(std::string_view bytes) {
    Utf8Reading reading;
    while (!bytes.empty()) {
        std::optional<Utf8Char> next = decodeUtf8(bytes);
        if (!next) {
            reading.wellFormed = false;
            reading.codes += missingFromCodePage;
            bytes.remove_prefix(1);
            continue;
        }
        reading.multiByte = reading.multiByte || next->length > 1;
        // Line ends and tabs stay what they are; unicodeToCp852 knows no control codes.
        if (next->value < 32)
            reading.codes += static_cast<char>(next->value);
        else
            reading.codes +=
                static_cast<char>(unicodeToCp852(next->value).value_or(missingFromCodePage));
        bytes.remove_prefix(next->length);
    }
    return reading;
}

// How much of a reading the exercises can ask for.
std::size_t practisedCount(TextView codes) {
    const CharSet members = practiceCharacters();
    std::size_t count = 0;
    for (char code : codes) count += members.contains(static_cast<uint8_t>(code));
    return count;
}

void showIntroduction() {
    drawScreenOutline(""_cp);
    writeMenuItem(3, 3, "Cijele rečenice"_cp);
    writeAtLeft(5, "  Ovdje možete vježbati na gotovim rečenicama, tj. tekstu."_cp);
    writeAtLeft(7, "  Rečenice će se pojavljivati jedna po jedna, a Vi ih morate doslovno"_cp);
    writeAtLeft(8, "  prepisati. Obratite pažnju na velika i mala slova !"_cp);
    writeAtLeft(10, "  Možete vježbati sa već pripremljenim datotekama. Te datoteke se zovu"_cp);
    writeAtLeft(11, "  "_cp);
    useAccentColour();
    writeText("ta001.txt"_cp);
    useTextColour();
    writeText(", "_cp);
    useAccentColour();
    writeText("ta002.txt"_cp);
    useTextColour();
    writeText(" ... "_cp);
    useAccentColour();
    writeText("ta132.txt"_cp);
    useTextColour();
    writeText(". Ako želite, možete vježbati"_cp);
    writeAtLeft(12, "  i sa nekom svojom .txt (ASCII) datotekom."_cp);
    useAccentColour();
    writeAtLeft(15, "  Unesite puno ime datoteke: "_cp);
    useTextColour();
}

Text quoted(const Text& name) {
    return "\""_cp + name + "\""_cp;
}

// Every refusal waits for Enter over the rest of the introduction screen.
bool refuse(int background, int foreground, std::initializer_list<Text> rows) {
    warningSignal();
    setBackground(background);
    setForeground(foreground);
    int row = 19;
    for (const Text& message : rows) writeCentred(row++, message);
    useSchemeBackground();
    useAccentColour();
    constexpr TextView foot = "< Enter - izlaz >"_cp;
    writeCentred(25, foot);
    useTextColour();
    parkCursor();
    waitForEnter(footSpots(foot));
    return false;
}

bool refuseAsWarning(const Text& message) {
    return refuse(colour::red, blinking(runState().colours.textColour), {message});
}

// Each word brings its own leading blank.
Text attributeWords(unsigned attributes) {
    Text words;
    if (attributes & attribute::readOnly) words += " READ ONLY"_cp;
    if (attributes & attribute::hidden) words += " HIDDEN"_cp;
    if (attributes & attribute::system) words += " SYSTEM"_cp;
    return words;
}

// The prepared texts are found from any working directory, after everything the user's
// own PATH offers.
std::string searchedDirectories() {
    return environmentValue("PATH") + ":" + preparedTextsDirectory(consoleFiles().programPath());
}

// At most `limit` bytes, whatever the file said of its size: a file may grow while it is
// read, and a device may never end.
std::string readAtMost(ByteFile& file, std::size_t limit) {
    std::string bytes;
    while (bytes.size() < limit && !file.atEnd()) bytes += static_cast<char>(file.read());
    return bytes;
}

// What has no file under the name, now that the name is opened: it vanished after the
// search, or a directory took its place.
bool nothingBearsTheName(int error) {
    return error == ENOENT || error == ENOTDIR || error == EISDIR;
}

bool refuseAsMissing(const Text& name) {
    return refuseAsWarning(">> Datoteka "_cp + quoted(name) +
                           " ne postoji u trenutnom radnom direktoriju ! <<"_cp);
}

bool refuseAsTooLarge(const Text& name, long size) {
    return refuse(colour::red, blinking(colour::white),
                  {Text(">> VAŽNO !!! Datoteka "_cp) + quoted(name) + " je velika "_cp +
                       decimalText(size) + " Bytova. <<"_cp,
                   Text(">> Najveća moguća veličina je 17700 Bytova. <<"_cp)});
}

}  // namespace

CharSet practiceCharacters() {
    return CharSet::unionOf(
        {lowercaseClass, uppercaseClass, digitClass, signClass, CharSet::of(" "_cp)});
}

Text practiceCodes(std::string_view fileBytes) {
    const Utf8Reading utf8 = readAsUtf8(fileBytes);
    const std::size_t fromUtf8 = practisedCount(utf8.codes);
    const TextView asCp852 = TextView::fromCodes(fileBytes);
    const std::size_t fromCp852 = practisedCount(asCp852);
    if (fromUtf8 != fromCp852) return fromUtf8 > fromCp852 ? utf8.codes : Text(asCp852);
    // Nothing to choose by: a text that is UTF-8 through and through is taken as meant.
    return utf8.wellFormed && utf8.multiByte ? utf8.codes : Text(asCp852);
}

void cutPracticeLines(TextView codes, PracticeText& text) {
    const CharSet members = practiceCharacters();
    for (Text& line : text.lines) line.clear();
    std::size_t next = 0;
    int count = 0;
    do {
        Text& line = text.lines[count++];
        while (next < codes.size() && line.size() < practiceLineLength) {
            char code = codes[next++];
            if (members.contains(static_cast<uint8_t>(code))) line += code;
        }
    } while (next < codes.size() && count < practiceLineCapacity);
    // The line still being collected when the file ended is never practised, also when
    // it happens to be complete.
    text.lineCount = static_cast<int16_t>(count - 1);
}

bool loadPracticeText(PracticeText& text) {
    showIntroduction();
    text.typedName = readLineInput(typedNameCapacity);
    parkCursor();
    const Text& name = text.typedName;

    // The name is typed in CP852 but the file system names files in UTF-8.
    std::string path = searchPath(cp852ToUtf8(name), searchedDirectories());
    if (path.empty()) return refuseAsMissing(name);
    // Opened once: the type, the attributes and the size are all the open file's, so that
    // nothing put under the name after the search is ever judged or read.
    OpenedFile opened = consoleFiles().openForReading(path);
    if (!opened.file && nothingBearsTheName(opened.error)) return refuseAsMissing(name);
    Text words = attributeWords(opened.attributes);
    if (!words.empty())
        return refuseAsWarning(">> Datoteka "_cp + quoted(name) + " je "_cp + words +
                               " file. <<"_cp);
    if (!opened.file) failWithError(opened.error, "cannot open " + path);
    ByteFile& file = *opened.file;

    useBlinkingAccentColour();
    writeCentred(19, "Učitavanje datoteke "_cp + name + ". Molim Vas da pričekate."_cp);
    parkCursor();
    long size = file.size();
    std::string bytes =
        size > practiceFileLimit ? "" : readAtMost(file, std::size_t{practiceFileLimit} + 1);
    file.close();
    if (size > practiceFileLimit || bytes.size() > std::size_t{practiceFileLimit})
        return refuseAsTooLarge(name, std::max(size, static_cast<long>(bytes.size())));
    cutPracticeLines(practiceCodes(bytes), text);
    // Exactly as long as the loading line it is written over, so none of that shows.
    if (text.lineCount == 0)
        return refuseAsWarning(">> Datoteka "_cp + quoted(name) +
                               Text(" je prekratka za vježbanje ! <<"_cp));
    return true;
}

}  // namespace tasto
