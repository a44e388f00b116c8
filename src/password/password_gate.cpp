#include "password/password_gate.h"

#include "dos/colours.h"
#include "password/password_file.h"
#include "screen/console.h"

namespace tasto {

namespace {

[[noreturn]] void stopWith(std::string_view message) {
    writeText(message);
    newLine();
    endProgram(0);
}

[[noreturn]] void fileMissing() {
    stopWith(" Datoteka \"Lozinka.dat\" ne postoji. Program se ne može pokrenuti."_cp);
}

[[noreturn]] void fileChanged() {
    stopWith(" Datoteka \"Lozinka.dat\" je mijenjana. Program se ne može pokrenuti."_cp);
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
    std::unique_ptr<ByteFile> file = consoleFiles().openExisting(passwordFileName).file;
    if (!file) fileMissing();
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
    stopWith(" Savjet - pazite na velika i mala slova !");
}

}  // namespace tasto
