// Feeds arbitrary reply bodies to the ranking's reply checking: a body that is not what the service sends is
// refused or leaves out the rows it cannot read, never a crash, and every row kept has its four short texts.
#include "Classes/data/Ranking.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string body(reinterpret_cast<const char *>(data), size);
    data::Ranking::Reply reply;
    if (!data::Ranking::readReply(body, reply)) return 0;
    if (!reply.list && !reply.rows.empty()) __builtin_trap();
    for (const platform::Variant &row : reply.rows)
        for (const char *field : {"rank", "name", "value", "uid"})
            if (row.get(field).asString().size() > 256) __builtin_trap();
    return 0;
}
