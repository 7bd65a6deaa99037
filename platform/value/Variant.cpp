// The tagged value: conversions and deep comparison.
#include "platform/value/Variant.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// Shared results for the accessors that return references: a wrong type or a missing key needs an
// object that outlives the call.
const VariantList kEmptyList;
const VariantMap kEmptyMap;
const VariantIntMap kEmptyIntMap;
const Variant kNull;

// Tries 1 to 16 significant digits and returns the first text that parses back to exactly `d`:
// 2.25 tries "2" and "2.2", then returns "2.25". When none does, the 17-digit text is used, which
// is enough for any finite double. NaN equals nothing, so it ends there too.
std::string formatDouble(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Prefer the shortest text that reads back to the same value.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, d);
        if (std::strtod(shorter, nullptr) == d) return shorter;
    }
    return buf;
}
} // namespace

Variant::Variant() = default;
Variant::Variant(bool v) : v_(v) {}
Variant::Variant(int v) : v_(v) {}
// Storage has a single integer alternative, int, so the wider and unsigned types are narrowed to
// it.
Variant::Variant(long v) : v_(static_cast<int>(v)) {}
Variant::Variant(long long v) : v_(static_cast<int>(v)) {}
Variant::Variant(unsigned v) : v_(static_cast<int>(v)) {}
Variant::Variant(float v) : v_(v) {}
Variant::Variant(double v) : v_(v) {}
// A null pointer becomes an empty String, not Null. Without this overload a string literal would
// pick the bool constructor, since pointer to bool is a built-in conversion.
Variant::Variant(const char *v) : v_(std::string(v ? v : "")) {}
Variant::Variant(std::string v) : v_(std::move(v)) {}
Variant::Variant(std::string_view v) : v_(std::string(v)) {}
Variant::Variant(VariantList v) : v_(detail::Box<VariantList>(std::move(v))) {}
Variant::Variant(VariantMap v) : v_(detail::Box<VariantMap>(std::move(v))) {}
Variant::Variant(VariantIntMap v) : v_(detail::Box<VariantIntMap>(std::move(v))) {}
Variant::Variant(const Variant &) = default;
// A container Variant that was moved from keeps its type while its Box holds nothing, so assign it
// a new value before reading or copying it.
Variant::Variant(Variant &&) noexcept = default;
Variant &Variant::operator=(const Variant &) = default;
Variant &Variant::operator=(Variant &&) noexcept = default;
Variant::~Variant() = default;

// The cast relies on Type listing its names in the order of Storage's alternatives: int is at
// index 2, and Type::Int is 2. Change both together.
Variant::Type Variant::type() const { return static_cast<Type>(v_.index()); }

// Bool counts as a number; a String holding digits does not.
bool Variant::isNumber() const {
    Type t = type();
    return t == Type::Int || t == Type::Float || t == Type::Double || t == Type::Bool;
}

// Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Null and containers give 0.
long long Variant::asInt64() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Int:
        return std::get<int>(v_);
    case Type::Float:
        return static_cast<long long>(std::get<float>(v_));
    case Type::Double:
        return static_cast<long long>(std::get<double>(v_));
    case Type::String:
        return std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10);
    default:
        return 0;
    }
}

int Variant::asInt() const {
    if (type() == Type::String) return std::atoi(std::get<std::string>(v_).c_str());
    return static_cast<int>(asInt64());
}

double Variant::asDouble() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Int:
        return std::get<int>(v_);
    case Type::Float:
        return std::get<float>(v_);
    case Type::Double:
        return std::get<double>(v_);
    case Type::String:
        return std::atof(std::get<std::string>(v_).c_str());
    default:
        return 0.0;
    }
}

float Variant::asFloat() const { return static_cast<float>(asDouble()); }

// Only "", "0" and "false" are false as text, so "0.0" and "False" are true even though asInt()
// gives 0 for both. Containers are false even when filled.
bool Variant::asBool() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_);
    case Type::Int:
        return std::get<int>(v_) != 0;
    case Type::Float:
        return std::get<float>(v_) != 0.0f;
    case Type::Double:
        return std::get<double>(v_) != 0.0;
    case Type::String: {
        const std::string &s = std::get<std::string>(v_);
        return !(s.empty() || s == "0" || s == "false");
    }
    default:
        return false;
    }
}

std::string Variant::asString() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? "true" : "false";
    case Type::Int:
        return std::to_string(std::get<int>(v_));
    case Type::Float:
        // The float is widened first, so its text shows the double's digits: 0.1f gives
        // "0.10000000149011612".
        return formatDouble(std::get<float>(v_));
    case Type::Double:
        return formatDouble(std::get<double>(v_));
    case Type::String:
        return std::get<std::string>(v_);
    default:
        return std::string();
    }
}

// The reference points into this Variant and lasts until the value is replaced or destroyed.
const VariantList &Variant::asList() const & {
    if (auto *b = std::get_if<detail::Box<VariantList>>(&v_)) return b->get();
    return kEmptyList;
}

const VariantMap &Variant::asMap() const & {
    if (auto *b = std::get_if<detail::Box<VariantMap>>(&v_)) return b->get();
    return kEmptyMap;
}

const VariantIntMap &Variant::asIntMap() const & {
    if (auto *b = std::get_if<detail::Box<VariantIntMap>>(&v_)) return b->get();
    return kEmptyIntMap;
}

// Any other value held before, even a filled map, is discarded here. Use asList() to read without
// changing the type.
VariantList &Variant::list() {
    if (type() != Type::List) v_ = detail::Box<VariantList>();
    return std::get<detail::Box<VariantList>>(v_).get();
}

VariantMap &Variant::map() {
    if (type() != Type::Map) v_ = detail::Box<VariantMap>();
    return std::get<detail::Box<VariantMap>>(v_).get();
}

VariantIntMap &Variant::intMap() {
    if (type() != Type::IntMap) v_ = detail::Box<VariantIntMap>();
    return std::get<detail::Box<VariantIntMap>>(v_).get();
}

// Searches only a string-keyed Map: get("5") on an IntMap is null even if it holds the key 5.
const Variant &Variant::get(const std::string &key) const & { return lookup(asMap(), key); }

const Variant &Variant::get(int key) const & {
    const VariantIntMap &m = asIntMap();
    auto it = m.find(key);
    return it == m.end() ? kNull : it->second;
}

// A negative int passed as the index turns into a huge size_t and so gives null as well.
const Variant &Variant::at(size_t index) const & {
    const VariantList &l = asList();
    return index < l.size() ? l[index] : kNull;
}

size_t Variant::size() const {
    switch (type()) {
    case Type::List:
        return asList().size();
    case Type::Map:
        return asMap().size();
    case Type::IntMap:
        return asIntMap().size();
    case Type::String:
        return std::get<std::string>(v_).size();
    default:
        return 0;
    }
}

// Numbers and bools are never empty although size() is 0 for them: Variant(0) is not empty,
// Variant("") is.
bool Variant::empty() const { return isNull() || (size() == 0 && type() != Type::Bool && !isNumber()); }

// Types must match before values are compared, so Int 1 differs from Double 1.0 and an empty List
// from an empty Map. Containers compare element by element, recursively; the order of entries in
// maps does not matter.
bool Variant::operator==(const Variant &other) const {
    if (type() != other.type()) return false;
    switch (type()) {
    case Type::Null:
        return true;
    case Type::Bool:
        return std::get<bool>(v_) == std::get<bool>(other.v_);
    case Type::Int:
        return std::get<int>(v_) == std::get<int>(other.v_);
    case Type::Float:
        return std::get<float>(v_) == std::get<float>(other.v_);
    case Type::Double:
        return std::get<double>(v_) == std::get<double>(other.v_);
    case Type::String:
        return std::get<std::string>(v_) == std::get<std::string>(other.v_);
    case Type::List:
        return asList() == other.asList();
    case Type::Map:
        return asMap() == other.asMap();
    case Type::IntMap:
        return asIntMap() == other.asIntMap();
    }
    return false;
}

const Variant &Variant::null() { return kNull; }

// A miss returns the same shared null as get() and at(), so isNull() on the result cannot tell a
// missing key from a stored Null.
const Variant &lookup(const VariantMap &map, const std::string &key) {
    auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

} // namespace platform
