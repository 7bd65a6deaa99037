// Everything the player owns and trades: the item catalogue, the player's stock, production of products from
// materials, the shops, selling for gold, and the best-tool lookups that size gathering, minting, the
// expedition pack and carriage, the battle drug and the offline cap of the manor's gain. Every change of
// stock goes through userItemPlus / userItemReduce and is announced as "userItemChange".
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "Classes/data/Outcome.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Item : public custom::Event, public custom::Memories {
  public:
    static const custom::EventName<platform::VariantMap> USER_ITEM_CHANGE;
    static const custom::EventName<platform::VariantMap> PRODUCE;
    // "userItemGain": the id of an item the player's stock has grown by (tasks that ask for a stock listen).
    static const custom::EventName<int> GAIN;
    // "itemButtonNews": the id of the manor button whose panel now lists something new.
    static const custom::EventName<int> BUTTON_NEWS;

    static constexpr int GOLD = 100101;
    static constexpr int PREMIUM = 100102;
    static constexpr int POINT = 100103;
    static constexpr int FOOD = 110104;
    // The manor's own shop has the id of gold.
    static constexpr int MANOR_SHOP = 100101;

    static Item *getInstance();
    static void destroyInstance();

    // The catalogue row, with `produce` when the item has materials; an empty map for an unknown id.
    platform::Variant getItemByIID(int iid);
    platform::VariantList getProduceByIID(int iid);
    platform::VariantMap getUserItemByIID(int iid);
    int getUserItemAmountByIID(int iid);
    int getGold();
    int getPoint();
    // The warehouse: goods kept there (space 0 or more) with a stock above 0, by id.
    platform::VariantList getResouces();
    platform::VariantList getUserItems();
    platform::VariantList getUserProducts();
    platform::VariantList getShopByFID(int fid);
    // One gathering's yield with the best gathering tool ever owned.
    platform::VariantList getUserGather();

    int getValidOutGainTime();
    int getAlchemy();
    int getMint();
    int getPackage();
    int getCarriage();
    int getDrug();

    // Adds n (> 0) to the stock. False, and nothing changes, for n <= 0, a stock that would pass INT_MAX or a
    // failed write.
    bool userItemPlus(int iid, int n);
    // Takes |n| from the stock: 1 on success, 0 and nothing changes when the stock is smaller or the write fails.
    int userItemReduce(int iid, int n);
    // Sells up to n units for gold, in one change: done with the count sold, or refused with nothing to sell,
    // a purse that cannot hold the pay, or a failed write.
    Outcome sell(int iid, int n);
    // One press of the mint: 1 when the coins reached the purse, 0 when they did not (and nothing changed).
    int mint();

    // Makes up to n units: done with the count made, or refused with the short materials in the shortfall, a
    // stock that cannot hold them, or a failed write. Announced as PRODUCE either way.
    Outcome produce(int iid, int n);
    Outcome produce(int iid) { return produce(iid, 1); }
    void produceCheck(int iid);
    bool isProduceDisposable(int iid);
    void addUserProduct(int iid);
    void delUserProduct(int iid);
    void userProductVisited(int iid);
    void userProductInitial(int iid);

    void shopItemShow(int fid, int iid);
    void shopItemShow(int iid);
    void shopItemHide(int fid, int iid);
    // Buys as many units as the gold allows, up to n, in one change: done with the count bought, or refused
    // (not listed, too little gold, a stock that cannot hold them, a failed write).
    Outcome buy(int fid, int iid, int n);

  private:
    friend class ModuleInstance<Item>;
    Item();
    ~Item() override;
    void init();
    // The value of the best tool of `table` ever owned, else the table's default row (iid 0).
    int bestTool(const std::string &table, const std::string &column);
    bool hasRow(const std::string &table, const std::string &column, int id);
    // A copy of `entry` with the catalogue row of its item laid over it (the catalogue's values win).
    platform::VariantMap withItemRow(const platform::VariantMap &entry, int iid);
    void announce(int iid, long long change, int total);
    // Whether n more units would pass the most a stock can hold.
    bool wouldOverflow(int iid, long long n);

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
