// A file layer under SQLite that fails on demand, as a full disk or a broken drive would: the k-th write, sync
// or read from the moment it is armed returns the error given. While it lives it is the default file layer,
// so every connection opened meanwhile (the game's own included) goes through it.
#pragma once

namespace testing_support {

class FaultVfs {
  public:
    enum class Op { Write, Sync, Read };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs &) = delete;
    FaultVfs &operator=(const FaultVfs &) = delete;

    // From now on the k-th call of `op` (1 for the next one) fails with `code` (SQLITE_IOERR, SQLITE_FULL...),
    // once; every later call goes through again.
    void failAt(Op op, int k, int code);
    // No call fails any more.
    void disarm();
    // Whether the armed failure has happened.
    bool fired() const;
};

} // namespace testing_support
