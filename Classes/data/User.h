// The player: the one player row (name, gold counter, last start) and the player's settings (volumes,
// first play, tutorial state, the warehouse hint, automatic battle, language). Every other module takes the player id
// and the current time text from here.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/data/LessonIds.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class User : public custom::Event {
  public:
    static const std::string TABLE_USER;
    static const std::string TABLE_SETTING;
    static const custom::EventName<int> GOLD_CHANGE;
    static const platform::VariantMap DEFAULT_USER_DATA;
    static const platform::VariantMap DEFAULT_SETTING_DATA;

    static User *getInstance();
    static void destroyInstance();

    int getUID() const { return uid; }
    // The current local time as stored time text; the argument has no effect (callers pass 0).
    static std::string getTimeDate(long ignored = 0);
    // The player row joined with its settings row.
    platform::VariantMap getUserData();

    int getGold() const { return gold; }
    void setGold(int g);
    // False and nothing changes when the purse would go below zero; a total beyond INT_MAX is capped there.
    bool goldPlus(int n);
    bool goldReduce(unsigned n);
    void getUserInit();

    std::string getName() const { return name; }
    void setName(const std::string &text);

    void setDate();
    void setDate(long ignored);
    void setDate(const std::string &text);
    std::string getDate();

    int getBGM() const { return bgm; }
    void setBGM(int v);
    int getSE() const { return se; }
    void setSE(int v);
    bool getSoundEffect() const { return se != 0; }
    void setSoundEffect(bool on);
    bool getFirstPlay() const { return firstPlay; }
    void setFirstPlay(bool on);
    int getGuideID() const { return guideID; }
    void setGuideID(int id);
    bool getGuide() const { return guide; }
    void setGuide(bool on);
    bool isGuidTextClose() const { return guidTextClose; }
    void setGuidTextClose(bool closed);
    bool isAutoBattle();
    void setAutoBattle(bool on);
    // The language the player chose (a first start stores the one it shows: the run's, else the system's; a
    // save older than the choice holds Chinese, the only language it knew).
    std::string getLanguage() const { return language; }
    // Switches the texts to the player's choice, unless the run was given a language (the boot, once the save
    // is read).
    void showChosenLanguage();
    // Stores the choice and switches every text to it at once; false, and nothing changes, for a language the
    // tables do not carry or a row that cannot be written.
    bool setLanguage(const std::string &chosen);

  private:
    friend class ModuleInstance<User>;
    User();
    ~User() override;
    void init();
    bool setSetting(const char *column, int value);
    // False, and the purse stays as it was, when the row cannot be written.
    bool writeGold(int g);

    DBSqlite *db = nullptr;
    int uid = 1;
    int gold = 0;
    std::string name;
    std::string language;
    int bgm = 50;
    int se = 50;
    bool firstPlay = true;
    int guideID = lesson::MINT;
    bool guide = false;
    bool guidTextClose = false;
};

} // namespace data
