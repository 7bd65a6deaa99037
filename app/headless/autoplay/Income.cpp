// The gold earned by source.
#include "Income.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "SaveCheck.h"

Income::Purse Income::read(SaveCheck &save) {
    // A press gives the best mint the player ever held (or the bare hand's), as the game pays it.
    const auto row = save.table(
        "SELECT (SELECT COALESCE(MAX(amount), 0) FROM user_item WHERE iid = 100101), "
        "(SELECT COALESCE(MAX(amount), 0) FROM user_counter WHERE cid = 110101), "
        "(SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package WHERE iid = 100101) + "
        "(SELECT COALESCE(SUM(amount), 0) FROM user_crusade_drop WHERE iid = 100101), "
        "(SELECT COALESCE(SUM(amount), 0) FROM user_item WHERE iid != 100101), "
        "COALESCE((SELECT t.amount FROM user_item u JOIN item_mint t ON u.iid = t.iid ORDER BY t.iid DESC LIMIT 1), "
        "(SELECT amount FROM item_mint WHERE iid = 0), 0)",
        5);
    Purse p;
    if (row.empty()) return p;
    p.gold = std::atoll(row[0][0].c_str());
    p.presses = std::atoll(row[0][1].c_str());
    p.carried = std::atoll(row[0][2].c_str());
    p.goods = std::atoll(row[0][3].c_str());
    p.perPress = std::atoll(row[0][4].c_str());
    return p;
}

void Income::add(const Purse &before, const Purse &after, Context context) {
    const long long minted = std::max(0LL, after.presses - before.presses) * after.perPress;
    mint_ += minted;
    // What the purse gained besides the coins (a purchase in the same move hides part of it, never adds).
    long long rest = std::max(0LL, after.gold - before.gold - minted);
    const long long brought = std::min(rest, std::max(0LL, before.carried - after.carried));
    by_[Spoils] += brought;
    rest -= brought;
    // Goods gone as the purse rose were sold (production uses goods up but pays nothing).
    const Source source = after.goods < before.goods ? Sales : context == Returning ? Gain : Other;
    by_[source] += rest;
}

std::string Income::json() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "{\"mint\": %lld, \"sales\": %lld, \"spoils\": %lld, \"gain\": %lld, \"other\": %lld}", mint_,
                  by_[Sales], by_[Spoils], by_[Gain], by_[Other]);
    return buf;
}
