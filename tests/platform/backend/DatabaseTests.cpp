#include "platform/backend/Database.h"

#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

class KeptStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        _database.Connection().exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
        for (const char* name : {"a", "b", "c"}) {
            const Backend::Database::Prepared insert =
                _database.Prepare("INSERT INTO items (name) VALUES (?)");
            insert->bind(1, name);
            insert->exec();
        }
    }

    std::vector<std::string> Names() {
        const Backend::Database::Prepared query = _database.Prepare("SELECT name FROM items ORDER BY id");
        std::vector<std::string>          names;
        while (query->executeStep()) {
            names.push_back(query->getColumn(0).getString());
        }
        return names;
    }

    Backend::Database _database{Backend::Database::InMemory};
};

// A kept statement comes back reset and unbound: a read stopped after its first row leaves no
// read open, and the next use starts from the first row with nothing bound.
TEST_F(KeptStatementTest, ComesBackResetWithItsBindingsCleared) {
    {
        const Backend::Database::Prepared query = _database.Prepare("SELECT name FROM items WHERE id >= ?");
        query->bind(1, 2);
        ASSERT_TRUE(query->executeStep());
        EXPECT_EQ(query->getColumn(0).getString(), "b");
    }
    const Backend::Database::Prepared query = _database.Prepare("SELECT name FROM items WHERE id >= ?");
    EXPECT_FALSE(query->executeStep());  // ? is NULL again: nothing is >= NULL
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    _database.Connection().exec("DROP TABLE items");  // refused while a read were still open
}

// The same text used again while its statement is stepping gets a statement of its own.
TEST_F(KeptStatementTest, TheSameTextInUseFurtherUpGetsAStatementOfItsOwn) {
    const Backend::Database::Prepared outer = _database.Prepare("SELECT name FROM items ORDER BY id");
    std::vector<std::string>          pairs;
    while (outer->executeStep()) {
        const std::string first = outer->getColumn(0).getString();
        for (const std::string& second : Names()) {
            pairs.push_back(first + second);
        }
    }
    EXPECT_EQ(pairs.size(), 9u);
    EXPECT_EQ(pairs.front(), "aa");
    EXPECT_EQ(pairs.back(), "cc");
}

// A failed step leaves the statement usable for the next run.
TEST_F(KeptStatementTest, AFailedRunLeavesTheStatementUsable) {
    const char* const sql = "INSERT INTO items (id, name) VALUES (?, ?)";
    {
        const Backend::Database::Prepared insert = _database.Prepare(sql);
        insert->bind(1, 1);
        insert->bind(2, "again");
        EXPECT_THROW(insert->exec(), SQLite::Exception);  // id 1 is taken
    }
    const Backend::Database::Prepared insert = _database.Prepare(sql);
    insert->bind(1, 9);
    insert->bind(2, "d");
    EXPECT_EQ(insert->exec(), 1);
    EXPECT_EQ(Names().back(), "d");
}

}  // namespace
