// The browser edition's journal module, which the page loads apart from the program and
// only when the journal is first needed: the journal's own code over SQLite, on the bytes
// of the journal file that the page keeps. The page opens the bytes it has, works on them
// and takes the new bytes back to store; one journal is open at a time.
//
// Every call that can fail answers 0 when it went well, else 1 plus the JournalFault of
// what went wrong, whose own words journalDetail() gives; journalSetName answers
// refusedName for a name the journal does not take.

#include <emscripten.h>

#include <chrono>
#include <new>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "dos/exercise_record_codec.h"
#include "i18n/messages.h"
#include "journal/journal_image.h"
#include "journal/journal_merge.h"
#include "journal/learner_name.h"
#include "journal/stats_html.h"
#include "journal/stats_summary.h"

namespace {

using namespace tasto;

std::optional<JournalImage> journal;
std::string faultDetail;
std::vector<uint8_t> bytesOut;
std::string textOut;
MergeCounts merged;

constexpr int refusedName = -1;

std::span<const uint8_t> bytesAt(const uint8_t* bytes, int size) {
    return {bytes, static_cast<std::size_t>(size)};
}

int failure(JournalFault fault, std::string words) {
    faultDetail = std::move(words);
    return 1 + static_cast<int>(fault);
}

template <typename Step>
int attempt(Step step) {
    try {
        step();
        faultDetail.clear();
        return 0;
    } catch (const JournalError& error) {
        return failure(error.fault, error.detail);
    } catch (const std::bad_alloc&) {
        return failure(JournalFault::failed, "out of memory");
    }
}

int noJournalOpen() {
    return failure(JournalFault::failed, "no journal is open");
}

}  // namespace

extern "C" {

// The language of the report: "hr" or "en", as the page names it.
EMSCRIPTEN_KEEPALIVE void journalUseLanguage(const char* code) {
    useLanguage(languageNamed(code));
}

// No bytes (size 0) open a new journal.
EMSCRIPTEN_KEEPALIVE int journalOpen(const uint8_t* bytes, int size) {
    journal.reset();
    return attempt([&] { journal.emplace(bytesAt(bytes, size)); });
}

// The record as the program handed it over, finished at the page's clock in milliseconds
// since 1970.
EMSCRIPTEN_KEEPALIVE int journalRecord(const uint8_t* record, int size, double finishedMs) {
    if (!journal) return noJournalOpen();
    std::optional<ExerciseRecord> exercise = decodeExerciseRecord(bytesAt(record, size));
    if (!exercise)
        return failure(JournalFault::failed, "the program's record did not arrive whole");
    auto finished = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(static_cast<int64_t>(finishedMs)));
    return attempt([&] { journal->record(*exercise, journalTimes(finished)); });
}

// The page of `tasto stats --html` for the open journal, headed by `heading`, into
// journalText(); empty when the journal holds no exercise.
EMSCRIPTEN_KEEPALIVE int journalReport(const char* heading) {
    if (!journal) return noJournalOpen();
    return attempt([&] {
        textOut.clear();
        if (!journal->holdsExercises()) return;
        ExerciseFilter everything;
        JournalSummary summary = summariseJournal(journal->database(), everything);
        std::ostringstream page;
        // The advice of what to practise names no prepared texts: the page has no
        // directory of them to look in.
        std::string today = journalTimes(std::chrono::system_clock::now()).local.substr(0, 10);
        writeHtmlReport(page, {heading, "", today, ""}, summary, journal->database(), everything);
        textOut = page.str();
    });
}

// Brings in the exercises of another journal file that were not in the open one, each
// once; journalAdded() and journalAlreadyThere() count them. The open journal is left as
// it was for a file that is no journal, is newer or is damaged.
EMSCRIPTEN_KEEPALIVE int journalMerge(const uint8_t* bytes, int size) {
    if (!journal) return noJournalOpen();
    return attempt([&] {
        Database other = Database::inMemory(bytesAt(bytes, size));
        merged = mergeJournal(journal->database(), other);
    });
}

EMSCRIPTEN_KEEPALIVE double journalAdded() {
    return static_cast<double>(merged.added);
}

EMSCRIPTEN_KEEPALIVE double journalAlreadyThere() {
    return static_cast<double>(merged.alreadyThere);
}

// The learner's name into journalText().
EMSCRIPTEN_KEEPALIVE int journalName() {
    if (!journal) return noJournalOpen();
    return attempt([] { textOut = learnerName(journal->database()); });
}

// An empty name clears it.
EMSCRIPTEN_KEEPALIVE int journalSetName(const char* typed) {
    if (!journal) return noJournalOpen();
    std::optional<std::string> name = acceptedLearnerName(typed);
    if (!name) return refusedName;
    return attempt([&] { setLearnerName(journal->database(), *name); });
}

// The open journal's file as bytes, into journalData() and journalSize().
EMSCRIPTEN_KEEPALIVE int journalTakeBytes() {
    if (!journal) return noJournalOpen();
    return attempt([] { bytesOut = journal->bytes(); });
}

EMSCRIPTEN_KEEPALIVE const uint8_t* journalData() {
    return bytesOut.data();
}

EMSCRIPTEN_KEEPALIVE int journalSize() {
    return static_cast<int>(bytesOut.size());
}

EMSCRIPTEN_KEEPALIVE const char* journalText() {
    return textOut.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* journalDetail() {
    return faultDetail.c_str();
}

}  // extern "C"
