// The ids of the texts the game shows from the text table (Resources/sql/lang.csv), named once here for every
// screen, module and test. tools/validate-content checks that each of them is a row of the table.
#pragma once

namespace data::text {

// Hero figures, the cemetery rows and the tavern's hero card.
constexpr int LIFE = 110201;
constexpr int SKILL = 110202;
constexpr int POWER = 110203;
constexpr int SPEED = 110204;
constexpr int EFFECT = 110205;

// Collection and the workers' gains.
constexpr int NO_FREE_WORKER = 120101;
constexpr int GAINED = 120104;
constexpr int IN_STOCK = 120105;
constexpr int WORKERS_HARVEST = 120106;
constexpr int IDLE_WORKERS = 130323; // "还有%d名工人空闲"
constexpr int ASSIGN_WORKERS = 130324;
constexpr int GATHERED = 191206; // "采集了: %s x%d，共: %d"

// The sudden-event popup.
constexpr int ACCEPT = 120201;
constexpr int NOT_ENOUGH = 120202;

// The tutorial's tips on the map and in the manor.
constexpr int TIP_BASE = 130312;
constexpr int TAP_TO_CONTINUE = 130313;
constexpr int TIP_SPACE_ENERGY = 130314;
constexpr int TIP_MOVING = 130315;
constexpr int TAP_HERE = 130322;
constexpr int TIP_SHELTER = 130325;
constexpr int TIP_SHELTER_REST = 130326;
constexpr int TIP_ENERGY_LOW = 130327;
constexpr int TIP_GO_HOME = 130328;
constexpr int TIP_RESUPPLY = 130329;
constexpr int TAP_WHERE_FINGER_POINTS = 190900;
constexpr int WALK_SOUTH = 190901;

// Ranking.
constexpr int NAME_EMPTY = 130301;
constexpr int RANK_EXPLORATION = 130303;
constexpr int RANK_FRIENDS = 130304;
constexpr int RANK_EXPLORATION_COLUMN = 130305;
constexpr int RANK_THIS_WEEK_COLUMN = 130306;
constexpr int RANK_NO_CONNECTION = 190700;
constexpr int RANK_BAD_REPLY = 190701;
constexpr int RANK_NAME_TAKEN = 190702;
constexpr int RANK_NAME_INVALID = 190703;
constexpr int RANK_REFUSED = 190704;
constexpr int RANK_EMPTY = 190705;
constexpr int RANK_DEVICE_ID_MALFORMED = 190706;
constexpr int RANK_DEVICE_ID_UNWRITABLE = 190707;
constexpr int RANK_NO_SERVICE = 190708; // "... 或写进 %s 的 serviceBaseUrl"

// Warehouse, production, purchase and recruitment.
constexpr int NOTHING_TO_SELL = 130309;
constexpr int SOLD = 130310;       // "出售了%s x%d"
constexpr int SELL_TITLE = 130311; // "出售%s"
constexpr int MADE = 130316;       // "制造了%d个%s"
constexpr int MATERIALS_SHORT = 130317;
constexpr int COSTS = 190300; // "消耗: %s"
constexpr int TRAINING_FAILED = 190301;
constexpr int WAREHOUSE_EMPTY = 191000;
constexpr int NO_TALENT = 191001;
constexpr int NONE = 191200;
constexpr int PRODUCE_HOW_MANY = 191201; // "请确定生产 %s 的数量"
constexpr int BUY_HOW_MANY = 191202;     // "请确定购买 %s 的数量"
constexpr int SELL_HOW_MANY = 191203;    // "请确定卖出 %s 的数量"
constexpr int TRAIN_ONE = 191204;        // "训练一个 %s"
constexpr int RECRUIT_ONE = 191205;      // "招募一个 %s？"

// Battle.
constexpr int HEAL_FIGURE = 130318;   // "+%.0f"
constexpr int DAMAGE_FIGURE = 130319; // "%.0f"
constexpr int DEFEAT = 130320;
constexpr int VICTORY = 130401;
constexpr int PLAIN_ATTACK = 130402;
constexpr int PLAIN_ATTACK_SUMMARY = 130403;

// Failures the player is told of.
constexpr int MINT_FAILED = 190100;
constexpr int SCREEN_BROKEN = 190101;
constexpr int SAVE_FAILED = 190200;
constexpr int SCREENSHOT_SAVED = 190800; // "截图已保存到 %s"
constexpr int LAST_RUN_CRASHED = 190801; // "... 崩溃报告在 %s"

// The expedition: map, gates, cemetery, wild tavern and the way home.
constexpr int NOT_OPEN_YET = 190400;
constexpr int NO_STAGE_BEYOND = 190401;
constexpr int PARTY_DEFEATED = 190402;
constexpr int GATE_NO_KEYS = 190601;
constexpr int GATE_FAILED = 190602;
constexpr int BURIAL_FAILED = 190603;
constexpr int CANNOT_BURY = 190604;
constexpr int RECRUIT_FAILED = 190605;
constexpr int STARVED_SPARED = 190902;
constexpr int NEEDS_KEY = 191100;        // "需要钥匙: %s"
constexpr int HOME_BY_BEACON = 191101;   // "... （现有%d个）"
constexpr int HOME_BUYS_BEACON = 191102; // "花费%d金币 ... （现有金币%d）"
constexpr int HOME_FREE = 191103;        // "金币也不足%d（现有%d）..."
constexpr int REVIVE_OR_BURY = 191104;
constexpr int REVIVE_ONLY = 191105;
constexpr int STANDS_UP = 210101;
constexpr int REVIVAL_REFUSED = 210102;
constexpr int BURIED = 210103;
constexpr int HERO = 210104;
constexpr int KEEP_FREE_ITEMS = 220101;
constexpr int PACK_FULL = 220102;

// Texts that the screens and modules once wrote in code. The table trims a text's blanks, so the padding some
// of them are shown with stays beside their call.
constexpr int GOLD_GAINED = 192100; // "得到了: 金币x%d, %s: %d"
constexpr int PRESS_AGAIN_TO_QUIT_GAME = 192101;
constexpr int PRESS_AGAIN_TO_QUIT = 192200;
// The titles of the manor's screens when a placeholder stands in for one.
constexpr int TITLE_BUILD = 192201;
constexpr int TITLE_WAREHOUSE = 192202;
constexpr int TITLE_SETTINGS = 192203;
constexpr int TITLE_SHOP = 192204;
constexpr int TITLE_PRODUCE = 192205;
constexpr int TITLE_HERO = 192206;
constexpr int TITLE_ACHIEVEMENT = 192207;
constexpr int TITLE_TALENT = 192208;
constexpr int TITLE_RANKING = 192209;
constexpr int TITLE_COLLECTION = 192210;
constexpr int TITLE_VENTURE = 192211;
constexpr int TITLE_MANOR = 192212;
constexpr int LACKS_AMOUNT = 192213; // "缺少: %sx%d"
constexpr int LACKS = 192214;        // "缺少: %s"
constexpr int LACKS_COUNT = 192215;  // "缺少: %d个  %s"
constexpr int TRAINED_ONE = 192216;  // "训练了一个 %s"
constexpr int GOLD_PRICE = 192217;   // "金币 x%d"
constexpr int GOLD_SHORT = 192218;
constexpr int GOLD_SHORT_BATCH = 192219;
constexpr int BOUGHT = 192220;             // "你购买了: %sx%d"
constexpr int BOUGHT_BATCH = 192221;       // "你购买了%sx%d"
constexpr int UNIT_PRICE = 192222;         // "单价:%d金币"
constexpr int PRODUCED = 192223;           // "制作了: %sx%d"
constexpr int PROGRESS = 192224;           // "当前进度  %s"
constexpr int ACHIEVEMENT_POINTS = 192225; // "完成后可得成就点数  %s"
constexpr int LIST_SEPARATOR = 192300;     // "、"
constexpr int NO_MORE_HEROES = 192301;
constexpr int PARTY_FULL = 192302;
constexpr int NO_MORE_SUPPLIES = 192303;
constexpr int PACK_FULL_LOADING = 192304;
constexpr int NONE_IN_PACK = 192305;
constexpr int NO_SOLDIERS = 192306;
constexpr int PARTY_EMPTY = 192307;
constexpr int PARTY_TOO_LARGE = 192308;
constexpr int NO_SPACE_ENERGY = 192309;
constexpr int NO_ENERGY_LOADED = 192310;
constexpr int PACK_TOO_SMALL = 192311;
constexpr int CANCEL = 192312;
constexpr int FIELD_FLOOR = 192313; // "%s第%d层"
constexpr int FIGHT = 192314;
constexpr int EXPLORED = 192315; // "探索度:%d"
constexpr int PARTY_STARVED = 192316;
constexpr int LOSS_FALLEN = 192317;
constexpr int LOSS_ITEMS = 192318;
constexpr int DROP_FAILED = 192319;
constexpr int DROPPED = 192320;   // "你丢弃了:%s"
constexpr int PICKED_UP = 192321; // "你拾取了:%s"
constexpr int PARTY_BEATEN = 192400;
constexpr int BROUGHT_HOME = 192500;      // "远征带回: %s"
constexpr int SUDDEN_SOLD = 192501;       // "出售了 %sx%d，获得了 %sx%d"
constexpr int SUDDEN_MORE_BACK = 192502;  // "它们带着更多的  %s  回来了。(%s + %d)"
constexpr int SUDDEN_NEVER_BACK = 192503; // "它们带着你的  %s  一去不复返。(%s - %d)"
constexpr int SUDDEN_WON = 192504;        // "你赢了！(%s 增加了 %d)"
constexpr int SUDDEN_LOST = 192505;       // "你输了......(%s 减少了 %d)"

} // namespace data::text
