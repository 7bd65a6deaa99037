// The memo cache of rows that data modules inherit: one stamped row per id, forgotten after `expire` seconds.
#pragma once

#include "platform/value/Variant.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace custom {

class Memories {
  public:
    Memories();
    virtual ~Memories();
    Memories(const Memories &) = delete;
    Memories &operator=(const Memories &) = delete;

    static Memories *getInstance();
    // Empties every cache there is (the texts they hold are read again, e.g. in another language).
    static void forgetAll();

    void setExpire(int seconds);
    // Stores a copy of the row with a fresh stamp under "memoriesMarkUp"; the caller's row is left as it was.
    void setMem(const std::string &key, const platform::Variant &value);
    void setMem(int key, const platform::Variant &value);
    // A copy of the cached row, or a null Variant when missing or expired (the key then stays, empty).
    platform::Variant getMem(const std::string &key);
    platform::Variant getMem(int key);
    void delMem(const std::string &key);
    void delMem(int key);
    // { time: now in whole seconds, from: "mem" }
    platform::VariantMap markUp() const;

  protected:
    std::unordered_map<std::string, platform::Variant> cache;
    std::string markUpKey = "memoriesMarkUp";
    int expire = 3600;

  private:
    mutable std::mutex memMutex;
};

} // namespace custom
