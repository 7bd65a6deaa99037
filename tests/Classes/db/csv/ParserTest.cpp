// The CSV reader: quoting rules, line ends, failures and the import script.
#include "Classes/db/csv/Parser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using csv::Parser;

namespace {
// Feeds short texts to the CSV reader and compares the fields, header, error messages and line
// numbers that come out. Parsing happens in the constructor, so the tests for bad text wrap the
// construction itself in a try block. Later tests edit rows and write them back with sync(), or
// turn a parsed text into an SQL script with printSql(). This helper returns a row's fields as a
// plain vector that can be compared whole.
std::vector<std::string> values(const Parser &p, unsigned row) { return p.getRow(row).getValues(); }
} // namespace

TEST(CsvParser, ReadsFieldsAsTheShippedFilesUseThem) {
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    // A field that contains a quote loses its first and last characters, whatever they are: ab"cd"
    // gives up the a and the final quote and becomes b"cd. Pairs of quotes inside the field are
    // not reduced, so a doubled quote stays doubled.
    const Case cases[] = {
        {"quoted comma", "a,b\n1,\"x,y\"\n", {{"1", "x,y"}}},
        {"newline inside quotes", "a,b\n1,\"x\ny\"\n2,z\n", {{"1", "x\ny"}, {"2", "z"}}},
        {"doubled quotes are kept", "a,b\n1,\"say \"\"hi\"\"\"\n", {{"1", "say \"\"hi\"\""}}},
        {"quoted field loses first and last characters", "a,b\n1,ab\"cd\"\n", {{"1", "b\"cd"}}},
        {"blanks around values", "a,b\n 1 ,\t2 \n", {{"1", "2"}}},
        {"CRLF line ends", "a,b\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"CRLF inside quotes", "a,b\r\n1,\"x\r\ny\"\r\n", {{"1", "x\r\ny"}}},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         {{"1", "2"}}},
        {"Chinese text", "id,zh-cn\n120101,采集完成\n", {{"120101", "采集完成"}}},
        {"blank lines skipped", "a,b\n\n1,2\n\n\n", {{"1", "2"}}},
        {"empty fields", "a,b,c\n,,\n", {{"", "", ""}}},
        {"no final newline", "a,b\n1,2", {{"1", "2"}}},
        {"header only", "a,b\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Parser p(c.text, csv::FROM_TEXT, ',');
        // Has to be an ASSERT: the loop indexes c.rows by the parser's row count and would run
        // past its end if the parser returned more rows.
        ASSERT_EQ(c.rows.size(), p.rowCount());
        for (unsigned i = 0; i < p.rowCount(); ++i)
            EXPECT_EQ(c.rows[i], values(p, i));
    }
}

TEST(CsvParser, HeaderCellsAreTrimmedAndATrailingEmptyCellDropped) {
    Parser p(" id , name ,\n1,x\n");
    EXPECT_EQ((std::vector<std::string>{"id", "name"}), p.getHeader());
    Parser inner("a,,b\n1,2,3\n");
    // Only an empty cell at the end of the header is dropped. An empty one in the middle stays as
    // a column without a name, which keeps the three fields of the row in step with the header.
    EXPECT_EQ(3u, inner.columnCount());
    EXPECT_EQ("", inner.getHeaderElement(1));
    // If the byte-order mark stayed in the text, it would become part of the first column's name
    // and "iid" would not match.
    Parser bom("\xEF\xBB\xBFiid,name\n1,x\n");
    EXPECT_EQ("iid", bom.getHeaderElement(0));
    EXPECT_EQ("x", bom.getRow(0)["name"]);
    // With CRLF line ends the header's trailing comma is followed by the carriage return, not a column.
    Parser crlf("a,b,\r\n1,2\r\n");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), crlf.getHeader());
    ASSERT_EQ(1u, crlf.rowCount());
    EXPECT_EQ("2", crlf.getRow(0)["b"]);
}

TEST(CsvParser, RefusesBadText) {
    struct Case {
        const char *name;
        std::string text;
        std::string message;
        unsigned line;
    };
    const Case cases[] = {
        {"empty", "", "CSVparser : No Data in pure content", 0},
        {"only newlines", "\n\n", "CSVparser : No Data in pure content", 0},
        {"one field too many", "a,b\n1,2\n1,2,3\n", "CSVparser : corrupted data !", 3},
        {"one field too few", "a,b\n1\n", "CSVparser : corrupted data !", 2},
        {"bad row after a quoted newline", "a,b\n1,\"x\ny\"\n5\n", "CSVparser : corrupted data !", 4},
        {"unterminated quote", "a,b\n1,2\n3,\"never closed\n4,5\n", "CSVparser : unterminated quoted field", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Parser p(c.text, csv::FROM_TEXT, ',');
            // Reached only if nothing was thrown; without it a bad text that parses would pass the
            // test.
            ADD_FAILURE() << "no csv::Error";
        } catch (const csv::Error &e) {
            EXPECT_EQ(c.message, e.what());
            EXPECT_EQ(c.line, e.line());
        }
    }
}

TEST(CsvParser, AccessorsFailWithTheirMessages) {
    Parser p("a,b\n1,2\n");
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    };
    // The text has one row and two columns, so row 1 and column 2 are the first indexes out of
    // range. An index past the end and an unknown column name give the same message.
    const Case cases[] = {
        {"row", [&] { p.getRow(1); }, "CSVparser : can't return this row (doesn't exist)"},
        {"operator[] row", [&] { p[5]; }, "CSVparser : can't return this row (doesn't exist)"},
        {"header", [&] { p.getHeaderElement(2); }, "CSVparser : can't return this header (doesn't exist)"},
        {"value", [&] { p.getRow(0)[2u]; }, "CSVparser : can't return this value (doesn't exist)"},
        {"column", [&] { p.getRow(0)["c"]; }, "CSVparser : can't return this value (doesn't exist)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no csv::Error";
        } catch (const csv::Error &e) {
            EXPECT_EQ(c.message, e.what());
        }
    }
}

TEST(CsvParser, RowsCanBeEditedAndFilesRewritten) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "t.csv").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the parser opens it.
    std::ofstream(file) << "a,b\n1,2\n3,4\n";
    Parser p(file, csv::FROM_FILE, ',');
    EXPECT_EQ(file, p.getFileName());
    EXPECT_TRUE(p.getRow(0).set("b", "9"));
    EXPECT_FALSE(p.getRow(0).set("z", "9"));
    EXPECT_TRUE(p.deleteRow(1));
    EXPECT_FALSE(p.deleteRow(5));
    // One row is left after the deletion, so position 1 is just behind it and is accepted as an
    // append. Position 9 would leave a gap and is refused.
    EXPECT_TRUE(p.addRow(1, {"5", "6"}));
    EXPECT_FALSE(p.addRow(9, {"7", "8"}));
    p.sync();
    // A second parser reads the file afresh, so the checks see what sync() wrote and not the
    // edited rows in memory.
    Parser again(file, csv::FROM_FILE, ',');
    ASSERT_EQ(2u, again.rowCount());
    EXPECT_EQ((std::vector<std::string>{"1", "9"}), values(again, 0));
    EXPECT_EQ((std::vector<std::string>{"5", "6"}), values(again, 1));
    std::ostringstream shown;
    shown << again.getRow(1);
    EXPECT_EQ("5 | 6 | ", shown.str());
}

TEST(CsvParser, MissingOrEmptyFileFails) {
    testing_support::TempDir dir;
    const std::string missing = (dir.path() / "none.csv").string();
    EXPECT_THROW(Parser(missing, csv::FROM_FILE, ','), csv::Error);
    const std::string empty = (dir.path() / "empty.csv").string();
    // Writing an empty string still creates the file, which makes this the case of a file that
    // exists but has no content. Its message names the path.
    std::ofstream(empty) << "";
    try {
        Parser p(empty, csv::FROM_FILE, ',');
        ADD_FAILURE();
    } catch (const csv::Error &e) {
        EXPECT_EQ("CSVparser : No Data in " + empty, e.what());
    }
}

TEST(CsvParser, ImportScriptBatchesTwoHundredRowsAndQuotesEverything) {
    std::string text = "id,group,zh-cn\n";
    for (int i = 1; i <= 401; ++i)
        text += std::to_string(i) + ",g,O'Brien\n";
    Parser p(text);
    const std::string sql = p.printSql("monster_drop");
    size_t statements = 0;
    for (size_t at = sql.find("REPLACE INTO"); at != std::string::npos; at = sql.find("REPLACE INTO", at + 1))
        ++statements;
    // 401 rows make batches of 200, 200 and 1, hence three statements.
    EXPECT_EQ(3u, statements);
    // The script starts with a semicolon, each value is quoted, numbers too, and the apostrophe in
    // O'Brien is doubled as SQL requires.
    EXPECT_EQ(0u, sql.find(";REPLACE INTO \"monster_drop\" (\"id\",\"group\",\"zh-cn\") VALUES ('1','g','O''Brien'),"));
    EXPECT_NE(std::string::npos, sql.find("('200','g','O''Brien');REPLACE"));
    EXPECT_NE(std::string::npos, sql.find("VALUES ('401','g','O''Brien')"));
    // The last statement ends without a semicolon. A text with a header and no rows gives an empty
    // script.
    EXPECT_EQ(')', sql.back());
    EXPECT_EQ("", Parser("a,b\n").printSql("t"));
}

// The carriage return has to go before the outer characters are cut. Otherwise the cut would
// remove it in place of the closing quote, leaving x,y" as the value.
TEST(CsvParser, QuotedLastFieldOfACrlfLineLosesItsQuotes) {
    Parser p("a,b\r\n1,\"x,y\"\r\n2,\"z\"\r\n");
    EXPECT_EQ("x,y", p.getRow(0)["b"]);
    EXPECT_EQ("z", p.getRow(1)["b"]);
}
