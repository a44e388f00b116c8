#include "journal/journal_erase.h"

#include "journal/learner_name.h"

namespace tasto {

int64_t eraseJournal(Database& journal) {
    // Deleted rows are overwritten with zeros where they stood.
    journal.execute("PRAGMA secure_delete = ON");
    int64_t erased = 0;
    {
        WriteTransaction transaction(journal);
        erased = journal.queryInteger("SELECT count(*) FROM exercises");
        journal.execute("DELETE FROM exercises");
        setLearnerName(journal, "");
        transaction.commit();
    }
    // Erased is erased once committed; giving the pages back and folding the write-ahead
    // log into the file may wait for a reader, which is no failure.
    try {
        journal.execute("VACUUM");
        journal.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const JournalError&) {
    }
    return erased;
}

}  // namespace tasto
