#include "password/password_gate.h"

#include <cerrno>
#include <cstring>

#include "dos/colours.h"
#include "password/password_file.h"
#include "screen/console.h"

namespace tasto {

namespace {

// The gate's messages stay on the screen as they are; the note for standard error tells a
// newcomer what to do about them.
[[noreturn]] void stopWith(TextView message, std::string note = {}) {
    writeText(message);
    newLine();
    endProgram(0, std::move(note));
}

[[noreturn]] void fileMissing(int error) {
    stopWith(" Datoteka \"Lozinka.dat\" ne postoji. Program se ne može pokrenuti."_cp,
             error == ENOENT
                 ? "tasto: no lozinka.dat here; `tasto --init` makes a new one in this directory"
                 : std::string("tasto: lozinka.dat cannot be opened for reading and writing: ") +
                       std::strerror(error));
}

[[noreturn]] void fileChanged() {
    stopWith(" Datoteka \"Lozinka.dat\" je mijenjana. Program se ne može pokrenuti."_cp,
             "tasto: lozinka.dat was changed; move it away and `tasto --init` makes a new one");
}

}  // namespace

Text readMaskedLine(std::size_t keep) {
    return readLineInput(keep, '*');
}

void runPasswordGate() {
    // No colour has been chosen yet: the gate draws in those the console started with.
    clearWindow();

    // A password write that a kill cut short leaves nothing lasting: this start clears it.
    consoleFiles().removeLeftovers(passwordFileName);
    OpenedFile opened = consoleFiles().openExisting(passwordFileName);
    if (!opened.file) fileMissing(opened.error);
    std::unique_ptr<ByteFile> file = std::move(opened.file);
    if (file->size() != static_cast<long>(passwordFileSize)) fileChanged();
    PasswordFileBytes bytes;
    for (uint8_t& byte : bytes) byte = file->read();
    file->close();

    std::optional<PasswordFileContent> content = decodePasswordFile(bytes);
    if (!content) fileChanged();
    if (!content->passwordSet) return;
    PasswordInForce& inForce = runState().password;
    inForce.isSet = true;
    inForce.stored = content->password;

    writeText(" Unesite korisničku lozinku: "_cp);
    if (storedPassword(readMaskedLine(storedPasswordLength)) == inForce.stored) return;
    writeText(" Upisana lozinka nije točna. Ulazak u program nije omogućen."_cp);
    newLine();
    setForeground(blinking(colour::white));
    stopWith(" Savjet - pazite na velika i mala slova !"_cp);
}

}  // namespace tasto
