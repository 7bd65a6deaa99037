// A plain map from id to a list-item widget that list screens inherit; it never owns what it holds.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace custom {

class Caches {
  public:
    Caches();
    virtual ~Caches();
    Caches(const Caches &) = delete;
    Caches &operator=(const Caches &) = delete;

    static Caches *getInstance();

    void setMem(const std::string &key, void *p);
    void setMem(int key, void *p);
    // map[key]; a missing key is inserted with null and null is returned.
    void *getMem(const std::string &key);
    void *getMem(int key);
    // Kept for the interface; nothing expires.
    void setExpire(int seconds);

  protected:
    std::map<std::string, void *> items;
    std::string markUpKey = "cachesMarkUp";
    int expire = 3600;

  private:
    mutable std::mutex cacheMutex;
};

} // namespace custom
