// The failing file layer: a thin wrapper around the system's default one that counts writes, syncs and reads
// and turns the chosen one into an error.
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testing_support {

namespace {

// The one pending fault, shared by every file opened through this layer. The fields are atomic
// because SQLite may be called from several threads.
struct Arm {
    // Holds an Op as an int; -1 matches none of them, which is the disarmed state.
    std::atomic<int> op{-1};
    std::atomic<int> left{0};
    std::atomic<int> code{SQLITE_OK};
    std::atomic<bool> fired{false};
};
Arm arm;

sqlite3_vfs *realVfs = nullptr;
// SQLite keeps the pointer it is given at registration and links it into its list, so this needs
// static storage.
sqlite3_vfs faultVfs;

// Our file: the real file's state follows this header in the same allocation.
struct File {
    // Must stay the first member: SQLite only knows the sqlite3_file at the start, and the casts
    // between it and File depend on that.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

// The error to return for this call of `op`, or SQLITE_OK to let it through.
int failure(FaultVfs::Op op) {
    // Calls of another kind leave the countdown alone, and once the fault has fired the later
    // calls pass.
    if (arm.op.load() != static_cast<int>(op) || arm.fired.load()) return SQLITE_OK;
    // fetch_sub returns the value before the subtraction, so exactly one call sees 1. With k = 3
    // the calls see 3, 2 and 1, and the third one fails.
    if (arm.left.fetch_sub(1) != 1) return SQLITE_OK;
    arm.fired = true;
    return arm.code.load();
}

// The real methods are null when the real open failed, and then there is nothing to close.
int fileClose(sqlite3_file *f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int fileRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at) {
    // A plain SQLITE_IOERR becomes the extended code a real read failure carries (10 becomes 266),
    // so callers that look at extended codes see the usual one. Other codes, such as SQLITE_FULL,
    // are returned as given. Writes and syncs do the same with their own codes. A failing call
    // never reaches the real file.
    if (int code = failure(FaultVfs::Op::Read)) return code == SQLITE_IOERR ? SQLITE_IOERR_READ : code;
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int fileWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at) {
    if (int code = failure(FaultVfs::Op::Write)) return code == SQLITE_IOERR ? SQLITE_IOERR_WRITE : code;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file *f, int flags) {
    if (int code = failure(FaultVfs::Op::Sync)) return code == SQLITE_IOERR ? SQLITE_IOERR_FSYNC : code;
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileReserved(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// Pages that SQLite reads through memory mapping come this way and are not counted as Op::Read.
int fileFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int fileUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// Version 3 tells SQLite that the shared-memory calls, which WAL mode uses, and the fetch pair are
// present. The entries are positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods methods = {
    3,           fileClose,   fileRead,   fileWrite,      fileTruncate, fileSync,       fileSize,
    fileLock,    fileUnlock,  fileReserved, fileControl,  fileSectorSize, fileDevice,   fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch,
};

// SQLite allocates szOsFile bytes for f: our header, then room for the real layer's own file
// object. Each later call finds that object through the stored pointer.
int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
    auto *file = reinterpret_cast<File *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // Cleared first so that pMethods reads as null if the real open fails before setting it; the
    // choice of methods below relies on this.
    std::memset(file->real, 0, static_cast<size_t>(realVfs->szOsFile));
    const int code = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    // A file the real layer did not open is closed by SQLite only when its methods are set.
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return code;
}
int vfsDelete(sqlite3_vfs *, const char *name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPath(sqlite3_vfs *, const char *name, int n, char *out) {
    return realVfs->xFullPathname(realVfs, name, n, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name) { return realVfs->xDlOpen(realVfs, name); }
void vfsDlError(sqlite3_vfs *, int n, char *out) { realVfs->xDlError(realVfs, n, out); }
// A function that returns a pointer to a function taking no arguments, as xDlSym is declared.
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) {
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle) { realVfs->xDlClose(realVfs, handle); }
int vfsRandomness(sqlite3_vfs *, int n, char *out) { return realVfs->xRandomness(realVfs, n, out); }
int vfsSleep(sqlite3_vfs *, int micro) { return realVfs->xSleep(realVfs, micro); }
int vfsCurrentTime(sqlite3_vfs *, double *out) { return realVfs->xCurrentTime(realVfs, out); }
int vfsLastError(sqlite3_vfs *, int n, char *out) { return realVfs->xGetLastError(realVfs, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

} // namespace

// Fills in the wrapper and makes it the default layer. The state is global to the process, so only
// one FaultVfs may live at a time.
FaultVfs::FaultVfs() {
    sqlite3_initialize();
    // Has to be looked up before ours is registered: afterwards the default would be faultVfs
    // itself, and each wrapper would call itself without end.
    realVfs = sqlite3_vfs_find(nullptr);
    std::memset(&faultVfs, 0, sizeof faultVfs);
    // Version 2 is the one that adds xCurrentTimeInt64. The later system-call hooks are not
    // offered.
    faultVfs.iVersion = 2;
    // Room for both parts of the allocation that vfsOpen splits. With a 16-byte header and a real
    // size of 120, SQLite would allocate 136 bytes.
    faultVfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs->szOsFile;
    faultVfs.mxPathname = realVfs->mxPathname;
    faultVfs.zName = "failing";
    faultVfs.xOpen = vfsOpen;
    faultVfs.xDelete = vfsDelete;
    faultVfs.xAccess = vfsAccess;
    faultVfs.xFullPathname = vfsFullPath;
    faultVfs.xDlOpen = vfsDlOpen;
    faultVfs.xDlError = vfsDlError;
    faultVfs.xDlSym = vfsDlSym;
    faultVfs.xDlClose = vfsDlClose;
    faultVfs.xRandomness = vfsRandomness;
    faultVfs.xSleep = vfsSleep;
    faultVfs.xCurrentTime = vfsCurrentTime;
    faultVfs.xGetLastError = vfsLastError;
    faultVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    disarm();
    sqlite3_vfs_register(&faultVfs, 1);
}

// Registering the real layer again with 1 makes it the default once more, so later connections
// bypass the wrapper.
FaultVfs::~FaultVfs() {
    disarm();
    sqlite3_vfs_unregister(&faultVfs);
    sqlite3_vfs_register(realVfs, 1);
}

// The kind of call is cleared first and set last, so a call starting on another thread in between
// matches nothing and cannot use a half-written setting.
void FaultVfs::failAt(Op op, int k, int code) {
    arm.op = -1;
    arm.fired = false;
    arm.left = k;
    arm.code = code;
    arm.op = static_cast<int>(op);
}

// Leaves `fired` as it is, so a test can disarm first and still ask whether the fault happened.
// The next failAt() clears it.
void FaultVfs::disarm() {
    arm.op = -1;
    arm.left = 0;
}

bool FaultVfs::fired() const { return arm.fired.load(); }

} // namespace testing_support
