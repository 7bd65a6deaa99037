// The CSV reader of the static data and the import script it writes.
#include "Classes/db/csv/Parser.h"

#include "Classes/core/String.h"

#include <fstream>
#include <memory>

namespace csv {

namespace {

// Turns CSV text into a header and rows, and rows into an import script. The constructor does all
// the reading: splitLines cuts the text into numbered lines, parseHeader takes the first, and
// parseContent joins lines across open quotes and cuts each record into trimmed fields. The rows
// share one copy of the header, made before the first row, so the header must be complete by then.
// Afterwards rows can be changed in memory, and sync or printSql writes them out.
const std::string kBom = "\xEF\xBB\xBF";

// Splits at '\n', keeping the non-empty lines and the 1-based number of each.
void splitLines(const std::string &data, std::vector<std::string> &lines, std::vector<unsigned> &numbers) {
    size_t start = 0;
    unsigned number = 1;
    // A byte-order mark would otherwise become part of the first column's name.
    if (data.compare(0, kBom.size(), kBom) == 0) start = kBom.size();
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        if (end > start) {
            lines.emplace_back(data, start, end - start);
            numbers.push_back(number);
        }
        start = end + 1;
        // Empty lines are counted though not kept, so error messages point at the real line:
        // "a\n\nb" gives a and b with the numbers 1 and 3.
        ++number;
    }
}

std::string fieldText(const std::string &line, size_t begin, size_t end, bool quoted) {
    if (quoted) {
        // The field loses its first and last characters, whatever they are.
        if (end - begin < 2) return "";
        ++begin;
        --end;
    }
    // Trimming follows the removal of the quotes, so blanks just inside them go too: " a " in
    // quotes becomes a.
    std::string text = line.substr(begin, end - begin);
    webdevlib::trim(text);
    return text;
}

} // namespace

Parser::Parser(const std::string &data, const DataType &type, char sep) : type(type), sep(sep) {
    if (type == FROM_FILE) {
        fileName = data;
        // Binary mode leaves carriage returns in place, so files and plain text reach the two
        // parse steps alike.
        std::ifstream in(fileName, std::ios::binary);
        if (!in) throw Error("Failed to open " + fileName);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        splitLines(content, lines, lineNumbers);
        if (lines.empty()) throw Error("No Data in " + fileName);
    } else {
        splitLines(data, lines, lineNumbers);
        if (lines.empty()) throw Error("No Data in pure content");
    }
    parseHeader();
    parseContent();
}

Parser::~Parser() = default;

void Parser::parseHeader() {
    std::string line = lines.front();
    // A CRLF line end: the carriage return after a trailing comma would otherwise be a column of its own.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = 0;
    while (true) {
        const size_t at = line.find(sep, start);
        if (at == std::string::npos) break;
        header.push_back(webdevlib::trimmed(line.substr(start, at - start)));
        start = at + 1;
    }
    // Text after the last separator is a column only when there is some: "a,b," gives two columns,
    // while "a,,b" gives three with an empty name in the middle.
    if (start < line.size()) header.push_back(webdevlib::trimmed(line.substr(start)));
}

void Parser::parseContent() {
    sharedHeader = std::make_shared<const std::vector<std::string>>(header);
    // A record whose quote is still open at the line end waits here with its newline put back. The
    // next line is appended and the whole is scanned again from its start, so 1,"a followed by b"
    // becomes one record of two fields. carryLine keeps the number of its first line.
    std::string carry;
    unsigned carryLine = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line;
        unsigned startLine = lineNumbers[i];
        if (!carry.empty()) {
            line = std::move(carry);
            line += lines[i];
            startLine = carryLine;
            // A moved-from string has no guaranteed content, and both the next pass and the check
            // after the loop rely on it being empty.
            carry.clear();
        } else {
            line = lines[i];
        }
        auto row = std::make_unique<Row>(sharedHeader);
        row->line = startLine;
        bool inQuotes = false;
        bool quoted = false;
        size_t fieldStart = 0;
        for (size_t pos = 0; pos < line.size(); ++pos) {
            const char c = line[pos];
            if (c == '"') {
                // Set by a closing quote, so it tells that the current field held a complete pair.
                // A doubled quote closes and reopens at once, which keeps the commas after it
                // inside the field.
                if (inQuotes) quoted = true;
                inQuotes = !inQuotes;
            } else if (c == ',' && !inQuotes) {
                row->push(fieldText(line, fieldStart, pos, quoted));
                quoted = false;
                fieldStart = pos + 1;
            }
        }
        if (inQuotes) {
            carry = line + "\n";
            carryLine = startLine;
            continue;
        }
        // The carriage return of a CRLF line end is not part of the last field: a quoted last field would
        // otherwise lose the '\r' instead of its closing quote.
        size_t end = line.size();
        if (end > fieldStart && line[end - 1] == '\r') --end;
        // The last field has no comma to end it and is pushed even when empty: "1,2," gives three
        // fields.
        row->push(fieldText(line, fieldStart, end, quoted));
        if (row->size() != header.size()) throw Error("corrupted data !", startLine);
        rows.push_back(std::move(row));
    }
    // A record whose quote never closes would otherwise vanish with every record after it.
    if (!carry.empty()) throw Error("unterminated quoted field", carryLine);
}

unsigned Parser::rowCount() const { return static_cast<unsigned>(rows.size()); }

unsigned Parser::columnCount() const { return static_cast<unsigned>(header.size()); }

std::vector<std::string> Parser::getHeader() const { return header; }

const std::string Parser::getHeaderElement(unsigned pos) const {
    if (pos >= header.size()) throw Error("can't return this header (doesn't exist)");
    return header[pos];
}

const std::string &Parser::getFileName() const { return fileName; }

// Rows are held by pointer, so the reference survives adding or deleting other rows and ends with
// its own row or the parser.
Row &Parser::getRow(unsigned row) const {
    if (row >= rows.size()) throw Error("can't return this row (doesn't exist)");
    return *rows[row];
}

Row &Parser::operator[](unsigned row) const { return getRow(row); }

bool Parser::deleteRow(unsigned row) {
    if (row >= rows.size()) return false;
    rows.erase(rows.begin() + row);
    return true;
}

bool Parser::addRow(unsigned pos, const std::vector<std::string> &values) {
    // A pos equal to the row count appends; a larger one changes nothing.
    if (pos > rows.size()) return false;
    auto row = std::make_unique<Row>(sharedHeader);
    for (const std::string &v : values)
        row->push(v);
    rows.insert(rows.begin() + pos, std::move(row));
    return true;
}

void Parser::sync() const {
    if (type != FROM_FILE) return;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < header.size(); ++i) {
        out << header[i];
        if (i + 1 < header.size()) out << ',';
    }
    out << '\n';
    for (const auto &row : rows) {
        // The stream's type must still be ofstream here to pick the comma form of the operator.
        // Chained after another output it would be an ostream and get the " | " form.
        out << *row;
        out << '\n';
    }
}

std::string Parser::printSql(const std::string &table) const {
    if (rows.empty()) return "";
    std::string head = "REPLACE INTO ";
    webdevlib::appendQuoted(head, table, '"');
    head += " (";
    for (size_t i = 0; i < header.size(); ++i) {
        if (i) head += ',';
        webdevlib::appendQuoted(head, header[i], '"');
    }
    head += ") VALUES ";
    std::string script;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Row numbers divisible by 200 open a new statement, and the semicolon ends the one
        // before. With 450 rows, statements start at rows 0, 200 and 400, and the last holds 50
        // rows.
        if (r % ROWS_PER_STATEMENT == 0) {
            script += ';';
            script += head;
        } else {
            script += ',';
        }
        script += '(';
        const std::vector<std::string> &values = rows[r]->getValues();
        for (size_t v = 0; v < values.size(); ++v) {
            if (v) script += ',';
            webdevlib::appendQuoted(script, values[v], '\'');
        }
        script += ')';
    }
    return script;
}

} // namespace csv
