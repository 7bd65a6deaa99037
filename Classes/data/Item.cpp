// Stock, production, shops and tool tiers of the player's items.
#include "Classes/data/Item.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/core/LibDate.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/ButtonIds.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/Table.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

const std::string Item::USER_ITEM_CHANGE = "userItemChange";
const std::string Item::PRODUCE = "produceEvent";

namespace {
ModuleInstance<Item> instance;

// An `mdate` equal to this marks a product or shop listing as not yet looked at; the lists below
// turn it into `new` = 1.
const char *const NOT_SET = custom::LibDate::NOT_SET;

// Rows whose `produce` list is being read on this thread: a material that names its own product again
// would otherwise recurse without end.
thread_local std::set<int> itemsBeingRead;

int intOf(const VariantMap &row, const std::string &key) { return platform::lookup(row, key).asInt(); }
} // namespace

Item *Item::getInstance() { return instance.get(); }

void Item::destroyInstance() { instance.destroy(); }

Item::Item() = default;
Item::~Item() = default;

void Item::init() {
    uid = User::getInstance()->getUID();
    db = DBConnector::getInstance()->open("", false, false);
    Table *catalogue = Table::getInstance();
    // With `csv` true the table gets its rows from the catalogue's CSV as well as its definition;
    // the player's own tables get the definition alone, since their rows are the save.
    struct Entry {
        const char *table;
        bool csv;
    };
    const Entry tables[] = {{"item", true},          {"user_item", false},   {"produce", true},
                            {"user_product", false}, {"shop", true},         {"user_shop", false},
                            {"item_gather", true},   {"item_mint", true},    {"item_package", true},
                            {"item_carriage", true}, {"item_factory", true}, {"item_drug", true}};
    for (const Entry &e : tables) {
        if (e.csv)
            db->upgrade(e.table, catalogue->getTableByName(e.table), catalogue->getCSVByName(e.table));
        else
            db->upgrade(e.table, catalogue->getTableByName(e.table));
    }
    // This has to follow the upgrades above, because it reads the `shop` rows they bring in and
    // writes to `user_shop`.
    if (User::getInstance()->getFirstPlay()) {
        // The wild stores show their whole range from the start; the manor shop's listings come with tasks.
        EventBatch batch(db);
        VariantList listings = db->getAll("SELECT fid, iid FROM shop WHERE fid != ?", {MANOR_SHOP}).asList();
        for (const Variant &row : listings)
            shopItemShow(row.get("fid").asInt(), row.get("iid").asInt());
        batch.commit();
    }
}

// ---- reads ----

Variant Item::getItemByIID(int iid) {
    Variant cached = getMem(iid);
    if (!cached.isNull()) return cached;
    VariantMap row = localized(db->getRow("SELECT * FROM item WHERE iid = ? LIMIT 1", {iid})).asMap();
    // The id is marked while its recipe is read. If A needs B and B needs A, reading A reads B,
    // which asks for A again; that inner call returns A without `produce`, and the outer call then
    // stores the full row over it.
    if (!row.empty() && !itemsBeingRead.count(iid)) {
        itemsBeingRead.insert(iid);
        VariantList materials = getProduceByIID(iid);
        itemsBeingRead.erase(iid);
        if (!materials.empty()) row["produce"] = materials;
    }
    // The row is stored whether or not the item exists, and only after its recipe was added, so
    // later readers get `produce` with it.
    setMem(iid, Variant(row));
    return Variant(row);
}

VariantList Item::getProduceByIID(int iid) {
    VariantList rows = db->getAll("SELECT * FROM produce WHERE produce_iid = ? ORDER BY rowid", {iid}).asList();
    // The results are dropped on purpose: the calls only load each material into the memory cache.
    // What is returned are the bare recipe rows, without the materials' names or other item
    // columns.
    for (const Variant &row : rows)
        getItemByIID(row.get("material_iid").asInt());
    return rows;
}

VariantMap Item::getUserItemByIID(int iid) {
    return db->getRow("SELECT * FROM user_item WHERE uid = ? AND iid = ? LIMIT 1", {uid, iid}).asMap();
}

int Item::getUserItemAmountByIID(int iid) {
    // A save can hold what no stock may be (a 64-bit number, 1e30, a negative amount, a word): each reads as
    // the nearest amount the purse allows, so the labels and every sum show what is really there.
    return db
        ->getOne("SELECT CAST(MIN(MAX(CAST(amount AS REAL), 0), 2147483647) AS INTEGER) FROM user_item "
                 "WHERE uid = ? AND iid = ? LIMIT 1",
                 {uid, iid})
        .asInt();
}

int Item::getGold() { return getUserItemAmountByIID(GOLD); }

int Item::getPoint() { return getUserItemAmountByIID(POINT); }

VariantList Item::getResouces() {
    // Items with a negative `space`, such as the -1 that isProduceDisposable() looks for, are left
    // out here, while getUserItems() includes them.
    return localized(db->getAll("SELECT * FROM user_item u JOIN item i ON u.iid = i.iid "
                                "WHERE u.uid = ? AND i.space >= 0 AND u.amount > 0 ORDER BY u.iid ASC",
                                {uid}))
        .asList();
}

VariantList Item::getUserItems() {
    return localized(
               db->getAll("SELECT * FROM user_item u JOIN item i ON u.iid = i.iid WHERE u.uid = ? AND u.amount > 0",
                          {uid}))
        .asList();
}

VariantMap Item::withItemRow(const VariantMap &entry, int iid) {
    VariantMap merged = entry;
    Variant item = getItemByIID(iid);
    // The item's columns are copied over the entry, so where both have a column of the same name
    // the item's value wins.
    for (const auto &[key, value] : item.asMap())
        merged[key] = value;
    return merged;
}

VariantList Item::getUserProducts() {
    VariantList rows = db->getAll("SELECT * FROM user_product WHERE uid = ? ORDER BY rowid", {uid}).asList();
    for (Variant &row : rows) {
        VariantMap &r = row.map();
        if (r["mdate"].asString() == NOT_SET) r["new"] = 1;
        VariantMap product = getItemByIID(intOf(r, "iid")).asMap();
        auto found = product.find("produce");
        if (found != product.end()) {
            VariantList materials;
            for (const Variant &entry : found->second.asList()) {
                VariantMap m = withItemRow(entry.asMap(), entry.get("material_iid").asInt());
                // The shortage is judged for a single piece of the product: with 3 in stock and 5
                // needed it is true, however many pieces the player means to make.
                m["shortage"] = getUserItemAmountByIID(intOf(m, "iid")) < intOf(m, "amount");
                materials.push_back(m);
            }
            // `product` is a local copy, so the cached item keeps its bare recipe rows, and
            // amounts and shortages are worked out afresh at each call.
            found->second = materials;
        }
        for (const auto &[key, value] : product)
            r[key] = value;
    }
    return rows;
}

VariantList Item::getShopByFID(int fid) {
    VariantList joined = db->getAll("SELECT s.iid, s.price, u.mdate FROM shop s JOIN user_shop u "
                                    "ON u.fid = s.fid AND u.iid = s.iid WHERE s.fid = ?",
                                    {fid})
                             .asList();
    int gold = getGold();
    VariantList rows;
    for (const Variant &j : joined) {
        VariantMap row = getItemByIID(j.get("iid").asInt()).asMap();
        int price = j.get("price").asInt();
        row["price"] = price;
        // Each listing is compared with the whole purse on its own, for one piece; prices of
        // several listings are not added up.
        row["shortage"] = gold < price;
        row["new"] = j.get("mdate").asString() == NOT_SET ? 1 : 0;
        rows.push_back(row);
    }
    return rows;
}

VariantList Item::getUserGather() {
    VariantList rows = db->getAll("SELECT g.tool_iid, g.gather_iid AS iid, g.amount FROM user_item u "
                                  "JOIN item_gather g ON u.iid = g.tool_iid ORDER BY g.tool_iid DESC")
                           .asList();
    // A player without any gathering tool falls back to the rows of tool 0, the bare-handed yield.
    if (rows.empty())
        rows = db->getAll("SELECT tool_iid, gather_iid AS iid, amount FROM item_gather WHERE tool_iid = 0").asList();
    VariantList out;
    if (rows.empty()) return out;
    // The rows are sorted by tool id, highest first, so the first row names the best tool and the
    // loop may stop at the first different id: tools 3, 3, 2 give the first two rows. The
    // descending order in the query is essential to this.
    int bestTool = rows.front().get("tool_iid").asInt();
    for (const Variant &row : rows) {
        if (row.get("tool_iid").asInt() != bestTool) break;
        VariantMap item = getItemByIID(row.get("iid").asInt()).asMap();
        item["amount"] = row.get("amount").asInt();
        out.push_back(item);
    }
    return out;
}

int Item::bestTool(const std::string &table, const std::string &column) {
    // Table and column are this module's own names. A tool counts once it was ever in stock, even at 0.
    int value = db->getOne("SELECT t." + column + " FROM user_item u JOIN " + table +
                           " t ON u.iid = t.iid ORDER BY t.iid DESC LIMIT 1")
                    .asInt();
    // A value of 0 is taken as "no such tool owned", and the table's row with iid 0 supplies the
    // basic value. The best tool is the one with the highest iid, so tiers must be numbered in
    // rising order.
    if (value != 0) return value;
    return db->getOne("SELECT " + column + " FROM " + table + " WHERE iid = 0 LIMIT 1").asInt();
}

int Item::getValidOutGainTime() { return bestTool("item_factory", "time"); }
int Item::getAlchemy() { return bestTool("item_mint", "amount"); }
int Item::getMint() { return bestTool("item_mint", "amount"); }
int Item::getPackage() { return bestTool("item_package", "amount"); }
int Item::getCarriage() { return bestTool("item_carriage", "amount"); }
int Item::getDrug() { return bestTool("item_drug", "amount"); }

// ---- stock ----

void Item::announce(int iid, long long change, int total) {
    VariantMap notice = getItemByIID(iid).asMap();
    // `amount` carries the signed change in place of a stock figure: taking 3 from a stock of 10
    // announces amount -3 and total 7.
    notice["amount"] = static_cast<int>(change);
    notice["total"] = total;
    EventBatch::post(this, USER_ITEM_CHANGE, EventBatch::Payload::Variant, Variant(notice));
}

bool Item::userItemPlus(int iid, int n) {
    if (n <= 0) return false;
    // One statement adds to the row (a row at 0 simply becomes n) and refuses a total beyond INT_MAX.
    Variant total = db->getOne("INSERT INTO user_item (uid, iid, amount) VALUES (?, ?, ?) "
                               "ON CONFLICT (uid, iid) DO UPDATE SET amount = amount + excluded.amount "
                               "WHERE amount + excluded.amount <= 2147483647 RETURNING amount /*item->userItemPlus*/",
                               {uid, iid, n});
    Task::getInstance()->itemCheck(iid);
    // When the WHERE refuses the addition, RETURNING yields no row, and the empty result is the
    // only sign of it.
    if (total.isNull() || total.asString().empty()) return false;
    announce(iid, n, total.asInt());
    return true;
}

int Item::userItemReduce(int iid, int n) {
    // The sign of n is ignored, so -3 also takes 3 away. Widening first matters because the
    // magnitude of the lowest int does not fit in an int.
    long long k = std::llabs(static_cast<long long>(n));
    // Taking nothing counts as success, with no write and no event.
    if (k == 0) return 1;
    // Checking and subtracting happen in one statement, so the stock cannot drop below zero; too
    // small a stock matches no row and leads to the 0 below.
    Variant total = db->getOne("UPDATE user_item SET amount = amount - ? WHERE uid = ? AND iid = ? AND amount >= ? "
                               "RETURNING amount /*item->userItemReduce*/",
                               {k, uid, iid, k});
    if (total.isNull() || total.asString().empty()) return 0;
    announce(iid, -k, total.asInt());
    return 1;
}

int Item::sell(int iid, int n) {
    if (n <= 0) return 0;
    // Asking for more than is in stock sells what there is: 10 asked with 4 held sells 4, and the
    // return value tells the caller so.
    int count = std::min(n, getUserItemAmountByIID(iid));
    if (count <= 0) return 0;
    // Computed in 64 bits, since a price of 50000 times 50000 pieces is 2500000000, above INT_MAX.
    // Such a sale is refused whole, before anything is written.
    long long pay = static_cast<long long>(intOf(getItemByIID(iid).asMap(), "price")) * count;
    if (pay > INT_MAX) return 0;
    EventBatch batch(db);
    // From here an early return is enough to undo everything: the batch's destructor rolls back
    // and drops the queued stock events.
    if (!userItemReduce(iid, count)) return 0;
    // A worthless item skips the payment, because userItemPlus() returns false for 0 and would
    // cancel the sale.
    if (pay > 0 && !userItemPlus(GOLD, static_cast<int>(pay))) return 0;
    return batch.commit() ? count : 0;
}

int Item::mint() {
    // A coin that did not reach the purse (the save could not be written, the purse is full) is no mint.
    if (!userItemPlus(GOLD, getMint())) return 0;
    Achievement::getInstance()->count(110101, 1);
    return 1;
}

// ---- production ----

VariantMap Item::produce(int iid, int n) {
    // The attempt alone clears the product's "new" mark, outside the batch below, so it stays
    // cleared when production fails.
    userProductVisited(iid);
    VariantMap shortage;
    bool isShort = false;
    VariantMap product = getItemByIID(iid).asMap();
    VariantList materials = platform::lookup(product, "produce").asList();
    for (const Variant &entry : materials) {
        int material = entry.get("material_iid").asInt();
        int need = entry.get("amount").asInt();
        // A need of 0 or less is a data fault: it neither limits nor costs anything.
        if (need <= 0) continue;
        int have = getUserItemAmountByIID(material);
        if (have < need) {
            // The loop goes on after a shortage, so that the result names every material that is
            // lacking and not just the first.
            shortage[std::to_string(material)] = withItemRow(entry.asMap(), material);
            isShort = true;
        } else {
            // Each sufficient material lowers n to what it can cover: 10 wanted, 3 needed per
            // piece and 14 in stock leaves 4.
            n = std::min(n, have / need);
        }
    }
    bool made = false;
    if (!isShort && n > 0) {
        EventBatch batch(db);
        bool ok = userItemPlus(iid, n);
        for (const Variant &entry : materials) {
            int need = entry.get("amount").asInt();
            if (!ok) break;
            // n is at most have / need for each material, so need * n never exceeds the stock
            // counted above and fits in an int.
            if (need > 0) ok = userItemReduce(entry.get("material_iid").asInt(), need * n) == 1;
        }
        // This runs inside the batch, so the change to the list of products is undone together
        // with the stock if the commit fails.
        if (ok) produceCheck(iid);
        made = ok && batch.commit();
        if (!ok) batch.fail();
    }
    VariantMap result;
    result["code"] = made ? 0 : 1;
    result["data"] = shortage;
    // After a shortage this is the wanted number, possibly lowered by the materials that did
    // suffice; when production failed for another reason it is 0. `code` is what tells success.
    result["num"] = made ? n : (isShort ? n : 0);
    VariantMap payload = result;
    payload["name"] = platform::lookup(product, "name");
    // Posted after the batch has closed, so that a failed attempt is announced too; inside it, the
    // event would be dropped with the rollback. An enclosing batch still holds it back.
    EventBatch::post(this, PRODUCE, EventBatch::Payload::Map, Variant(payload));
    return result;
}

// Table and column are joined into the SQL text, so callers must pass fixed names; only the id is
// bound. The inner LIMIT 1 ends the search at the first match.
bool Item::hasRow(const std::string &table, const std::string &column, int id) {
    return db->getOne("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " WHERE " + column + " = ? LIMIT 1)", {id})
               .asInt() > 0;
}

// A tool that was just made leaves the list of products and its next tier takes its place. The
// next tier is simply iid + 1, provided the same table has it: making 5 offers 6, and after the
// last tier nothing is added. Tiers must therefore have consecutive ids.
void Item::produceCheck(int iid) {
    if (hasRow("item_gather", "tool_iid", iid)) {
        delUserProduct(iid);
        if (hasRow("item_gather", "tool_iid", iid + 1)) addUserProduct(iid + 1);
        return;
    }
    for (const char *table : {"item_mint", "item_carriage", "item_package"}) {
        if (!hasRow(table, "iid", iid)) continue;
        delUserProduct(iid);
        if (hasRow(table, "iid", iid + 1)) addUserProduct(iid + 1);
        return;
    }
}

// More than a question: when `space` is -1 it also removes the product from the player's list, so
// calling it has a lasting effect.
bool Item::isProduceDisposable(int iid) {
    if (intOf(getItemByIID(iid).asMap(), "space") != -1) return false;
    delUserProduct(iid);
    return true;
}

void Item::addUserProduct(int iid) {
    Task::getInstance()->setBtnShowNew(button::PRODUCE);
    // REPLACE writes a fresh row without an `mdate`, so a product offered again loses its earlier
    // visit time and takes the column's default.
    db->query("REPLACE INTO user_product (uid, iid, cdate) VALUES (?, ?, ?)", {uid, iid, User::getTimeDate(0)});
}

void Item::delUserProduct(int iid) { db->query("DELETE FROM user_product WHERE uid = ? AND iid = ?", {uid, iid}); }

void Item::userProductVisited(int iid) {
    db->query("UPDATE user_product SET mdate = ? WHERE uid = ? AND iid = ?", {User::getTimeDate(0), uid, iid});
}

// The reverse of userProductVisited(): it puts the unseen mark back, and getUserProducts() reports
// the product as new again.
void Item::userProductInitial(int iid) {
    db->query("UPDATE user_product SET mdate = ? WHERE uid = ? AND iid = ?", {NOT_SET, uid, iid});
}

// ---- shops ----

void Item::shopItemShow(int fid, int iid) {
    db->query("REPLACE INTO user_shop (uid, fid, iid, cdate) VALUES (?, ?, ?, ?)",
              {uid, fid, iid, User::getTimeDate(0)});
}

// Unlike the overload with a shop id, this one also marks the store button as having something
// new, and it always lists in the manor shop.
void Item::shopItemShow(int iid) {
    Task::getInstance()->setBtnShowNew(button::STORE);
    shopItemShow(MANOR_SHOP, iid);
}

void Item::shopItemHide(int fid, int iid) {
    db->query("DELETE FROM user_shop WHERE uid = ? AND fid = ? AND iid = ?", {uid, fid, iid});
}

bool Item::buy(int fid, int iid, int n) {
    VariantMap listing = db->getRow("SELECT * FROM shop WHERE fid = ? AND iid = ? LIMIT 1", {fid, iid}).asMap();
    if (listing.empty()) return false;
    // Looking at the goods clears their "new" mark in every shop, whether or not the purchase goes through.
    db->query("UPDATE user_shop SET mdate = ? WHERE uid = ? AND iid = ?", {User::getTimeDate(0), uid, iid});
    int price = intOf(listing, "price");
    // Ruling out a price of 0 here also protects the division on the next line.
    if (n <= 0 || price <= 0) return false;
    // The purchase shrinks to what the purse can pay: 25 gold at a price of 10 buys 2 of the 5
    // asked for. This also keeps price * k within the gold held, and so within an int.
    int k = std::min(n, getGold() / price);
    if (k <= 0) return false;
    EventBatch batch(db);
    if (!userItemReduce(GOLD, price * k)) return false;
    // A one-time listing is removed inside the batch, so it comes back if the goods cannot be
    // added to the stock below; the gold returns in the same rollback.
    if (intOf(listing, "disposable") == 1) shopItemHide(fid, iid);
    if (!userItemPlus(iid, k)) return false;
    return batch.commit();
}

} // namespace data
