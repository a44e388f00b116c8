#include "text/practice_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "dos/character_classes.h"
#include "dos/cp852.h"
#include "dos/file_names.h"
#include "platform/posix_files.h"
#include "screen/console.h"
#include "support/queued_devices.h"
#include "support/temp_directory.h"
#include "support/utf8_text.h"
#include "text/prepared_texts.h"
#include "text_session.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string croatianLetters = "čćžšđ ČĆŽŠĐ § ";

// Puts PATH back as it was, whatever a case set it to.
class PathGuard {
public:
    PathGuard() {
        if (const char* value = std::getenv("PATH")) saved_ = value;
    }
    ~PathGuard() {
        if (saved_)
            ::setenv("PATH", saved_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> saved_;
};

struct LoaderCase {
    const char* what;
    std::string typed;
    std::function<void(const fs::path&)> prepare;
    // A refusal's rows 19 and 20; empty when the text loads.
    std::string message;
    std::string secondMessage;
    // A loaded text's line count and first line.
    int lineCount = 0;
    std::string firstLine;
};

std::function<void(const fs::path&)> file(std::string name, std::string bytes,
                                          fs::perms perms = fs::perms(0644)) {
    return [=](const fs::path& dir) {
        writeFile(dir / name, bytes);
        fs::permissions(dir / name, perms);
    };
}

std::string notFound(const std::string& name) {
    return ">> Datoteka \"" + name + "\" ne postoji u trenutnom radnom direktoriju ! <<";
}

std::string protectedFile(const std::string& name, const std::string& words) {
    return ">> Datoteka \"" + name + "\" je " + words + " file. <<";
}

std::string tooShort(const std::string& name) {
    return ">> Datoteka \"" + name + "\" je prekratka za vježbanje ! <<";
}

// `start` (practice characters only) made up to a whole line.
std::string completedLine(const std::string& start) {
    return start + memberRun(59 - static_cast<int>(start.size()));
}

using Prepare = std::function<void(const fs::path&)>;

LoaderCase refused(const char* what, std::string typed, Prepare prepare, std::string message,
                   std::string secondMessage = "") {
    return {
        what, std::move(typed), std::move(prepare), std::move(message), std::move(secondMessage), 0,
        ""};
}

LoaderCase loaded(const char* what, std::string typed, Prepare prepare, int lineCount,
                  std::string firstLine) {
    return {what, std::move(typed), std::move(prepare), "", "", lineCount, std::move(firstLine)};
}

// The prepared text as the loader should cut it, read from where the build put it.
PracticeText preparedText(const std::string& name) {
    PosixFiles files(TASTO_PROGRAM);
    const std::string directory = preparedTextsDirectory(files.programPath());
    std::string path = searchPath(files, name, directory);
    EXPECT_FALSE(path.empty()) << name << " is not in " << directory;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PracticeText text;
    cutPracticeLines(practiceCodes(bytes), text);
    return text;
}

std::vector<LoaderCase> loaderCases() {
    const PracticeText prepared = preparedText("ta001.txt");
    const std::string utf8Line = croatianLetters + memberRun(45);
    const std::string cp852Line = std::string("čćžšđ ČĆŽŠĐ § "_cp.codes()) + memberRun(45);
    // Each Đ or đ with the letter after it forms a Cyrillic letter when read as UTF-8.
    const TextView bothWays = "Đž Đč, đć i Đž "_cp;
    const std::string droppedBytes = "Dobar\r\ndan,\tkako\nste? ^`~" + std::string("é"_cp.codes());
    return {
        refused("missing name", "nema.txt", nullptr, notFound("nema.txt")),
        refused("empty name", "", file("prazno.txt", practiceFile(2)), notFound("")),
        refused(
            "a directory", "mapa", [](const fs::path& dir) { fs::create_directory(dir / "mapa"); },
            notFound("mapa")),
        refused("read-only", "zasticen.txt", file("zasticen.txt", practiceFile(2), fs::perms(0444)),
                protectedFile("zasticen.txt", " READ ONLY")),
        refused("hidden", ".skriven.txt", file(".skriven.txt", practiceFile(2)),
                protectedFile(".skriven.txt", " HIDDEN")),
        refused(
            "read-only and system", "cijev",
            [](const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "cijev").c_str(), 0444), 0); },
            protectedFile("cijev", " READ ONLY SYSTEM")),
        refused(
            "a link to a device", "nula",
            [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "nula"); },
            protectedFile("nula", " SYSTEM")),
        loaded(
            "a link to a file", "veza.txt",
            [](const fs::path& dir) {
                writeFile(dir / "cilj.txt", practiceFile(3));
                fs::create_symlink(dir / "cilj.txt", dir / "veza.txt");
            },
            3, practiceLine(1)),
        // No file of the exact name: of its case variants, the first by its bytes.
        loaded(
            "two case variants", "vjezba.txt",
            [](const fs::path& dir) {
                writeFile(dir / "Vjezba.txt", practiceFile(2));
                writeFile(dir / "VJEZBA.TXT", practiceFile(3));
            },
            3, practiceLine(1)),
        refused(
            "a directory of the name but for case", "mapa.txt",
            [](const fs::path& dir) { fs::create_directory(dir / "MAPA.TXT"); },
            notFound("mapa.txt")),
        loaded("17,700 bytes in 300 full lines", "puna.txt", file("puna.txt", memberRun(17'700)),
               299, memberRun(59)),
        refused("17,701 bytes", "velika.txt", file("velika.txt", memberRun(17'701)),
                ">> VAŽNO !!! Datoteka \"velika.txt\" je velika 17701 Bytova. <<",
                ">> Najveća moguća veličina je 17700 Bytova. <<"),
        refused("0 bytes", "nula.txt", file("nula.txt", ""), tooShort("nula.txt")),
        refused("58 and a line end", "t58.txt", file("t58.txt", memberRun(58) + "\n"),
                tooShort("t58.txt")),
        loaded("59 and a line end", "t59.txt", file("t59.txt", memberRun(59) + "\n"), 1,
               memberRun(59)),
        refused("59 ending the file", "t59k.txt", file("t59k.txt", memberRun(59)),
                tooShort("t59k.txt")),
        loaded("118 ending the file", "t118.txt", file("t118.txt", memberRun(118)), 1,
               memberRun(59)),
        loaded("118 and a line end", "t118n.txt", file("t118n.txt", memberRun(118) + "\n"), 2,
               memberRun(59)),
        loaded("120 and a line end", "t120.txt", file("t120.txt", memberRun(120) + "\n"), 2,
               memberRun(59)),
        loaded("17,700 bytes in lines with their line ends", "linije.txt",
               file("linije.txt", practiceFile(295)), 295, practiceLine(1)),
        loaded("dropped bytes and joined words", "spojeno.txt",
               file("spojeno.txt", droppedBytes + memberRun(41) + "\n"), 1,
               completedLine("Dobardan,kakoste? ")),
        loaded("UTF-8 letters", "utf8.txt", file("utf8.txt", utf8Line + "\n"), 1, utf8Line),
        loaded("CP852 letters", "cp852.txt", file("cp852.txt", cp852Line + "\n"), 1, utf8Line),
        loaded("CP852 that is also valid UTF-8", "oboje.txt",
               file("oboje.txt", std::string(bothWays.codes()) + memberRun(44) + "\n"), 1,
               cp852ToUtf8(bothWays) + memberRun(44)),
        loaded("UTF-8 with a stray byte", "zalutao.txt",
               file("zalutao.txt", "\xFF" + utf8Line + "\n"), 1, utf8Line),
        loaded(
            "only along PATH", "put.txt",
            [](const fs::path& dir) {
                fs::create_directory(dir / "drugdje");
                writeFile(dir / "drugdje" / "put.txt", practiceFile(3));
                ::setenv("PATH", ("/nema/ovdje::" + (dir / "drugdje").string()).c_str(), 1);
            },
            3, practiceLine(1)),
        loaded(
            "the working directory before PATH", "oba.txt",
            [](const fs::path& dir) {
                fs::create_directory(dir / "drugdje");
                writeFile(dir / "drugdje" / "oba.txt", practiceFile(3));
                writeFile(dir / "oba.txt", practiceLine(5) + "\n");
                ::setenv("PATH", (dir / "drugdje").c_str(), 1);
            },
            1, practiceLine(5)),
        loaded(
            "PATH before the prepared texts", "ta001.txt",
            [](const fs::path& dir) {
                fs::create_directory(dir / "drugdje");
                writeFile(dir / "drugdje" / "ta001.txt", practiceFile(3));
                ::setenv("PATH", (dir / "drugdje").c_str(), 1);
            },
            3, practiceLine(1)),
        loaded("a name in capitals", "MOJ.TXT", file("moj.txt", practiceFile(2)), 2,
               practiceLine(1)),
        refused("a hidden name in capitals", ".SKRIVEN.TXT", file(".skriven.txt", practiceFile(2)),
                protectedFile(".SKRIVEN.TXT", " HIDDEN")),
        refused("a name in capitals that is not there", "NEMA.TXT",
                file("ima.txt", practiceFile(2)), notFound("NEMA.TXT")),
        loaded(
            "the name as typed along PATH before another case here", "oba.txt",
            [](const fs::path& dir) {
                fs::create_directory(dir / "drugdje");
                writeFile(dir / "drugdje" / "oba.txt", practiceFile(3));
                writeFile(dir / "OBA.txt", practiceLine(5) + "\n");
                ::setenv("PATH", (dir / "drugdje").c_str(), 1);
            },
            3, practiceLine(1)),
        loaded(
            "a prepared text in capitals", "TA001.TXT",
            [](const fs::path& dir) {
                fs::create_directory(dir / "prazno");
                ::setenv("PATH", (dir / "prazno").c_str(), 1);
            },
            prepared.lineCount, cp852ToUtf8(prepared.lines[0])),
        loaded(
            "only among the prepared texts", "ta001.txt",
            [](const fs::path& dir) {
                fs::create_directory(dir / "prazno");
                ::setenv("PATH", (dir / "prazno").c_str(), 1);
            },
            prepared.lineCount, cp852ToUtf8(prepared.lines[0])),
    };
}

TEST(PracticeTextLoading, RefusesOrLoadsEachFixture) {
    for (const LoaderCase& c : loaderCases()) {
        SCOPED_TRACE(c.what);
        PathGuard path;
        Session run = typeTextName(c.typed, c.prepare);
        if (!c.message.empty()) {
            EXPECT_THAT(run.row(19), HasSubstr(c.message));
            if (!c.secondMessage.empty()) {
                EXPECT_THAT(run.row(20), HasSubstr(c.secondMessage));
            }
            EXPECT_EQ(run.text(32, 25, 17), "< Enter - izlaz >");
            continue;
        }
        run.keys(" ");
        std::string count = std::to_string(c.lineCount);
        EXPECT_EQ(run.text(55, 3, 11 + static_cast<int>(count.size())), "Rečenica 1/" + count);
        EXPECT_EQ(run.text(10, 9, 59), c.firstLine);
    }
}

// A framed row holding only `message`, centred as the screens centre.
std::string centredRow(const std::string& message) {
    int length = glyphCount(message);
    int column = 40 - length / 2;
    return "│" + std::string(column - 2, ' ') + message + std::string(79 - column - length, ' ') +
           "│";
}

TEST(PracticeTextLoading, IntroductionNamesThePreparedFilesAndEchoesTheName) {
    Session run = Session::fresh();
    run.keys("\r").keys("c");
    EXPECT_EQ(run.text(3, 3, 17), "► Cijele rečenice");
    EXPECT_EQ(run.text(3, 5, 58), "  Ovdje možete vježbati na gotovim rečenicama, tj. tekstu.");
    EXPECT_EQ(run.text(3, 11, 65),
              "  ta001.txt, ta002.txt ... ta132.txt. Ako želite, možete vježbati");
    EXPECT_EQ(run.cell(5, 11).foreground, 14);
    EXPECT_EQ(run.cell(14, 11).foreground, 15);
    EXPECT_EQ(run.cell(16, 11).foreground, 14);
    EXPECT_EQ(run.cell(30, 11).foreground, 14);
    EXPECT_EQ(run.cell(39, 11).foreground, 15);
    EXPECT_EQ(run.text(3, 12, 43), "  i sa nekom svojom .txt (ASCII) datotekom.");
    EXPECT_EQ(run.text(3, 15, 29), "  Unesite puno ime datoteke: ");
    EXPECT_EQ(run.cell(5, 15).foreground, 14);
    EXPECT_EQ(run.row(25), singleFrameBottom());

    run.keys("vježba.txt");
    EXPECT_EQ(run.text(32, 15, 10), "vježba.txt");
    EXPECT_EQ(run.cell(32, 15).foreground, 15);
}

TEST(PracticeTextLoading, NameTypedWithCroatianLettersFindsItsFile) {
    Session run = typeTextName("vježba.txt", file("vježba.txt", practiceFile(4)));
    run.keys(" ");
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 1/4");
    EXPECT_EQ(run.text(24, 1, 33), "< Vježba na tekstu vježba.txt >  ");
}

TEST(PracticeTextLoading, ANameInAnotherCaseKeepsItsTypedFormInTheHeader) {
    Session run = typeTextName("VJEŽBA.TXT", file("vježba.txt", practiceFile(4)));
    run.keys(" ");
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 1/4");
    EXPECT_EQ(run.text(24, 1, 33), "< Vježba na tekstu VJEŽBA.TXT >  ");
}

TEST(PracticeTextLoading, RefusalBlinksOnRedWithAWarningAndWaitsForEnter) {
    Session run = typeTextName("nema.txt", nullptr);
    EXPECT_EQ(run.row(19), centredRow(notFound("nema.txt")));
    EXPECT_EQ(run.cell(13, 19).background, 4);
    EXPECT_EQ(run.cell(13, 19).foreground, 15);
    EXPECT_TRUE(run.cell(13, 19).blink);
    EXPECT_EQ(run.text(32, 25, 17), "< Enter - izlaz >");
    EXPECT_EQ(run.cell(32, 25).background, 1);
    EXPECT_EQ(run.cell(32, 25).foreground, 14);
    EXPECT_FALSE(run.cell(32, 25).blink);
    ASSERT_EQ(run.tones().size(), 1u);
    EXPECT_EQ(run.tones()[0].step, (ToneStep{800, 500}));
    EXPECT_EQ(run.text(3, 15, 29), "  Unesite puno ime datoteke: ");
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);

    run.keys(" \x1b").extendedKey(72);
    EXPECT_EQ(run.text(32, 25, 17), "< Enter - izlaz >");
    run.keys("\r");
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
}

TEST(PracticeTextLoading, SizeRefusalIsBlinkingWhiteOnRedOverTheLoadingLine) {
    Session run = typeTextName("v.txt", file("v.txt", std::string(20'000, 'a')));
    EXPECT_EQ(run.row(19),
              centredRow(">> VAŽNO !!! Datoteka \"v.txt\" je velika 20000 Bytova. <<"));
    EXPECT_EQ(run.row(20), centredRow(">> Najveća moguća veličina je 17700 Bytova. <<"));
    EXPECT_EQ(run.cell(12, 19).background, 4);
    EXPECT_EQ(run.cell(12, 19).foreground, 15);
    EXPECT_TRUE(run.cell(12, 19).blink);
}

TEST(PracticeTextLoading, TooShortRefusalLeavesNothingOfTheLoadingLine) {
    Session run = typeTextName("kratko.txt", file("kratko.txt", "Samo jedna kratka rečenica.\n"));
    EXPECT_EQ(run.row(19), centredRow(tooShort("kratko.txt")));
    EXPECT_TRUE(run.cell(13, 19).blink);
    EXPECT_EQ(run.cell(13, 19).background, 4);
}

// The cutter and the decoder on what the screens cannot show.
class PracticeLines : public ::testing::Test {};

TEST_F(PracticeLines, PractiseOnlyCompleteLinesThatMoreOfTheFileFollows) {
    PracticeText text;
    text.lines[5] = Text("from an earlier text"_cp);
    cutPracticeLines(TextView::fromCodes(memberRun(120) + "\n"), text);
    EXPECT_EQ(text.lineCount, 2);
    EXPECT_EQ(text.lines[0].codes(), memberRun(59));
    EXPECT_EQ(text.lines[1].codes(), memberRun(59, 59));
    EXPECT_EQ(text.lines[2].codes(), memberRun(2, 118));
    EXPECT_EQ(text.lines[5].codes(), "");

    cutPracticeLines(TextView::fromCodes(memberRun(17'700)), text);
    EXPECT_EQ(text.lineCount, 299);
    EXPECT_EQ(text.lines[299].codes(), memberRun(59, 299 * 59));
}

TEST_F(PracticeLines, KeepBlanksWhereTheyFallAndCutInsideWords) {
    PracticeText text;
    cutPracticeLines(TextView::fromCodes(" " + memberRun(57) + " dalje\n"), text);
    EXPECT_EQ(text.lines[0].codes(), " " + memberRun(57) + " ");
    EXPECT_EQ(text.lines[1].codes(), "dalje");
    EXPECT_EQ(text.lineCount, 1);
}

TEST_F(PracticeLines, HoldTheClassesAndTheBlankOnly) {
    CharSet members = practiceCharacters();
    EXPECT_EQ(members.listed().size(), 103u);
    for (int code : {134, 159, 167, 208, 231, 143, 166, 172, 209, 230, 245, 32})
        EXPECT_TRUE(members.contains(static_cast<uint8_t>(code))) << code;
    for (int code : {int{'^'}, int{'`'}, int{'~'}, 9, 10, 13, 127, 130, 0})
        EXPECT_FALSE(members.contains(static_cast<uint8_t>(code))) << code;
}

TEST_F(PracticeLines, TakeTheReadingThatGivesMoreToPractise) {
    const std::string cp852 = std::string("Žuta kuća"_cp.codes());
    // Đ and ž in CP852, D1 A7, also form a Cyrillic letter in UTF-8, and so on.
    const std::string cp852AlsoUtf8 = std::string("Đž Đč, đć i Đž"_cp.codes());
    const std::string zero(1, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        std::string codes;
    };
    const Case cases[] = {
        {"UTF-8 letters", "čćžšđ ČĆŽŠĐ §\r\n", std::string("čćžšđ ČĆŽŠĐ §"_cp.codes()) + "\r\n"},
        {"CP852 letters", cp852, cp852},
        {"CP852 that is also valid UTF-8", cp852AlsoUtf8, cp852AlsoUtf8},
        {"UTF-8 with stray bytes", "ča\xFFj i\xC4 kava",
         std::string("ča"_cp.codes()) + zero + "j i" + zero + " kava"},
        {"UTF-8 whose letters also read as CP852 letters", "Ćevapi §",
         std::string("Ćevapi §"_cp.codes())},
        {"plain ASCII", "plain ASCII\n", "plain ASCII\n"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(practiceCodes(c.bytes).codes(), c.codes) << c.what;

    // A byte order mark, typographic quotes and a dash have no place in code page 852.
    PracticeText text;
    cutPracticeLines(practiceCodes("\uFEFF“Dobar dan” — rekla je. " + memberRun(59)), text);
    EXPECT_EQ(text.lines[0].codes(), completedLine("Dobar dan  rekla je. "));
}

TEST_F(PracticeLines, CharacterMissingFromTheCodePageStillFollowsACompleteLine) {
    PracticeText text;
    cutPracticeLines(practiceCodes(memberRun(58) + "ž€"), text);
    EXPECT_EQ(text.lineCount, 1);
    EXPECT_EQ(text.lines[0].codes(), memberRun(58) + std::string("ž"_cp.codes()));
}

// The real file services, with the test's own step right after the search has found a
// file and right after the loader has opened it.
class WatchedFiles final : public FileServices {
public:
    std::function<void(const std::string& path)> afterSearch;
    std::function<void(const std::string& path, OpenedFile& opened)> afterOpen;

    std::string environmentValue(const std::string& name) override {
        return real_.environmentValue(name);
    }
    std::string programPath() override { return real_.programPath(); }
    // The search takes the first place that is a file: that one it has found.
    bool isFile(const std::string& path) override {
        bool found = real_.isFile(path);
        if (found && afterSearch) afterSearch(path);
        return found;
    }
    std::vector<std::string> namesIn(const std::string& directory) override {
        return real_.namesIn(directory);
    }
    OpenedFile openExisting(const std::string& path) override { return real_.openExisting(path); }
    OpenedFile openForReading(const std::string& path) override {
        OpenedFile opened = real_.openForReading(path);
        if (afterOpen) afterOpen(path, opened);
        return opened;
    }
    void replaceFile(const std::string& path, std::span<const uint8_t> bytes) override {
        real_.replaceFile(path, bytes);
    }
    void removeLeftovers(const std::string& path) override { real_.removeLeftovers(path); }
    bool createFile(const std::string& path, std::span<const uint8_t> bytes) override {
        return real_.createFile(path, bytes);
    }

private:
    PosixFiles real_;
};

struct LoaderRun {
    bool loaded;
    PracticeText text;
    std::string row19;
};

// The loader alone on the test's file services: the name typed, then Enter for a refusal.
LoaderRun loadThrough(FileServices& files, const std::string& typed) {
    QueuedDevices devices;
    devices.keys.assign(typed.begin(), typed.end());
    devices.keys.push_back('\r');
    devices.keys.push_back('\r');
    ConsoleBinding binding({devices.terminal, devices, devices, files});
    LoaderRun run{false, {}, {}};
    run.loaded = loadPracticeText(run.text);
    std::string codes;
    for (int column = 1; column <= TextScreen::columns; ++column)
        codes += static_cast<char>(consoleScreen().cell(column, 19).code);
    run.row19 = cp852ToUtf8(codes);
    return run;
}

class PracticeTextRace : public ::testing::Test {
protected:
    TempDirectory directory_{"tasto-race"};
    const fs::path& dir_ = directory_.path();
};

// Whatever takes the file's place, the name is judged and read once, when it is opened:
// what comes under it later is never seen, and what came before is refused by what it is.
TEST_F(PracticeTextRace, TheFileIsWhatTheOpenFoundWhateverTakesItsPlace) {
    using Swap = std::function<void(const fs::path&)>;
    const Swap removed = [](const fs::path& file) { fs::remove(file); };
    const Swap fifo = [](const fs::path& file) {
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    };
    const Swap endlessDevice = [](const fs::path& file) {
        fs::remove(file);
        fs::create_symlink("/dev/zero", file);
    };
    const Swap directory = [](const fs::path& file) {
        fs::remove(file);
        fs::create_directory(file);
    };
    const Swap otherFile = [](const fs::path& file) {
        writeFile(file.string() + ".drugi", practiceFile(2));
        fs::remove(file);
        fs::create_symlink(file.string() + ".drugi", file);
    };
    struct Case {
        const char* what;
        bool afterTheOpen;
        Swap swap;
        std::string refusal;  // empty when a text loads
        int lineCount = 0;
    };
    const Case cases[] = {
        {"removed after the search", false, removed, "\" ne postoji"},
        {"a directory after the search", false, directory, "\" ne postoji"},
        {"a FIFO after the search", false, fifo, "je  SYSTEM file."},
        {"an endless device after the search", false, endlessDevice, "je  SYSTEM file."},
        {"another file after the search", false, otherFile, "", 2},
        {"removed after the open", true, removed, "", 3},
        {"a FIFO after the open", true, fifo, "", 3},
        {"an endless device after the open", true, endlessDevice, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir_ / "tekst.txt";
        fs::remove_all(file);
        writeFile(file, practiceFile(3));
        WatchedFiles files;
        auto swap = [&](const std::string& path) {
            EXPECT_EQ(path, file.string());
            c.swap(path);
        };
        if (c.afterTheOpen)
            files.afterOpen = [&](const std::string& path, OpenedFile&) { swap(path); };
        else
            files.afterSearch = swap;

        LoaderRun run = loadThrough(files, file.string());
        EXPECT_EQ(run.loaded, c.refusal.empty()) << run.row19;
        if (c.refusal.empty()) {
            EXPECT_EQ(run.text.lineCount, c.lineCount);
        } else {
            EXPECT_THAT(run.row19, HasSubstr(c.refusal));
        }
    }
}

// A file that says it is small, and reads on forever.
class EndlessFile final : public ByteFile {
public:
    explicit EndlessFile(long& reads) : reads_(reads) {}
    long size() override { return 100; }
    bool atEnd() override { return false; }
    uint8_t read() override {
        ++reads_;
        return 'a';
    }
    void close() override {}

private:
    long& reads_;
};

TEST_F(PracticeTextRace, AFileThatGrowsWhileItIsReadIsReadOnlyPastTheLimit) {
    const fs::path file = dir_ / "raste.txt";
    writeFile(file, "a");
    WatchedFiles files;
    long reads = 0;
    files.afterOpen = [&](const std::string&, OpenedFile& opened) {
        opened.file = std::make_unique<EndlessFile>(reads);
    };
    LoaderRun run = loadThrough(files, file.string());
    EXPECT_FALSE(run.loaded);
    EXPECT_THAT(run.row19, HasSubstr("je velika 17701 Bytova."));
    EXPECT_EQ(reads, 17'701);
}

}  // namespace
}  // namespace tasto::test
