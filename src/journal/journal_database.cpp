#include "journal/journal_database.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/messages.h"

namespace tasto {

void refuseNewerJournal(int64_t version, const JournalSchema& schema) {
    throw JournalError{JournalFault::newerSchema,
                       fill(tr("journal version {1}, this program knows {2}"),
                            {std::to_string(version), std::to_string(schema.version)})};
}

JournalLook lookAtJournal(Database& database, const JournalSchema& schema) {
    // One statement, so one read transaction: a look in three would see another window's
    // new journal half made.
    Statement header = database.prepare(
        "SELECT (SELECT application_id FROM pragma_application_id), "
        "(SELECT user_version FROM pragma_user_version), "
        "(SELECT count(*) FROM sqlite_schema), "
        "(SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'exercises')");
    if (!header.step()) throw JournalError{JournalFault::damaged, std::string(tr("no header"))};
    int64_t application = header.integer(0);
    int64_t version = header.integer(1);
    int64_t objects = header.integer(2);
    bool tablesThere = header.integer(3) == 1;
    if (application == 0 && version == 0 && objects == 0) return {JournalShape::empty, 0};
    if (application != journalApplicationId)
        throw JournalError{JournalFault::notAJournal,
                           std::string(tr("a database of another program"))};
    if (version > schema.version) refuseNewerJournal(version, schema);
    if (version < 1 || !tablesThere)
        throw JournalError{JournalFault::damaged, std::string(tr("its tables are missing"))};
    return {version < schema.version ? JournalShape::older : JournalShape::current, version};
}

void checkJournalIntact(Database& journal) {
    Statement check = journal.prepare("PRAGMA quick_check(1)");
    if (!check.step() || check.text(0) == "ok") return;
    // The finding, without the name of the schema and on one line.
    std::string found(check.text(0));
    constexpr std::string_view schemaName = "*** in database main ***";
    if (found.rfind(schemaName, 0) == 0) found.erase(0, schemaName.size());
    std::replace(found.begin(), found.end(), '\n', ' ');
    found.erase(0, found.find_first_not_of(' '));
    throw JournalError{JournalFault::damaged, fill(tr("SQLite's check found: {1}"), {found})};
}

namespace {

// Every column of every table of the schema as "table column type notnull pk", as the
// database holds them.
std::vector<std::string> columnsOf(Database& database, const std::vector<std::string>& tables) {
    std::vector<std::string> columns;
    for (const std::string& table : tables) {
        Statement info = database.prepare(
            "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid");
        info.bind(1, table);
        while (info.step())
            columns.push_back(table + " " + std::string(info.text(0)) + " " +
                              std::string(info.text(1)) + " " + std::to_string(info.integer(2)) +
                              " " + std::to_string(info.integer(3)));
    }
    return columns;
}

}  // namespace

void checkJournalTables(Database& journal, const JournalSchema& schema) {
    Database fresh = Database::inMemory({});
    createJournalTables(fresh, schema);
    std::vector<std::string> tables;
    Statement names = fresh.prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
    while (names.step()) tables.emplace_back(names.text(0));
    if (columnsOf(journal, tables) != columnsOf(fresh, tables))
        throw JournalError{JournalFault::damaged,
                           std::string(tr("its tables are not those of its version"))};
}

void bringJournalUpToDate(Database& journal, const JournalSchema& schema) {
    WriteTransaction transaction(journal);
    JournalLook now = lookAtJournal(journal, schema);
    if (now.shape == JournalShape::empty) createJournalTables(journal, schema);
    if (now.shape == JournalShape::older) migrateJournal(journal, schema, now.version);
    transaction.commit();
}

}  // namespace tasto
