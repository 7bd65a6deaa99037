// The tagged value that rows, payloads and parameters travel in between the game's modules.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class Variant;
using VariantList = std::vector<Variant>;
using VariantMap = std::unordered_map<std::string, Variant>;
using VariantIntMap = std::unordered_map<int, Variant>;

namespace detail {
// Owns a heap copy of a container so Variant can hold containers of itself; copies are deep.
template <typename T> class Box {
  public:
    Box() : ptr_(std::make_unique<T>()) {}
    explicit Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
    Box(const Box &other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
    Box(Box &&) noexcept = default;
    Box &operator=(const Box &other) {
        if (this != &other) ptr_ = std::make_unique<T>(*other.ptr_);
        return *this;
    }
    Box &operator=(Box &&) noexcept = default;
    ~Box() = default;
    T &get() { return *ptr_; }
    const T &get() const { return *ptr_; }

  private:
    std::unique_ptr<T> ptr_;
};
} // namespace detail

class Variant {
  public:
    enum class Type { Null, Bool, Int, Float, Double, String, List, Map, IntMap };

    Variant();
    Variant(bool v);
    Variant(int v);
    Variant(long v);
    Variant(long long v);
    Variant(unsigned v);
    Variant(float v);
    Variant(double v);
    Variant(const char *v);
    Variant(std::string v);
    Variant(std::string_view v);
    Variant(VariantList v);
    Variant(VariantMap v);
    Variant(VariantIntMap v);
    Variant(const Variant &);
    Variant(Variant &&) noexcept;
    Variant &operator=(const Variant &);
    Variant &operator=(Variant &&) noexcept;
    ~Variant();

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isMap() const { return type() == Type::Map; }
    bool isList() const { return type() == Type::List; }
    bool isIntMap() const { return type() == Type::IntMap; }
    bool isNumber() const;

    // Conversions follow the C library's reading of text, so "12" -> 12, "5.0" -> 5, "" -> 0 and false.
    int asInt() const;
    long long asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Container views: another type reads as an empty container.
    const VariantList &asList() const &;
    const VariantMap &asMap() const &;
    const VariantIntMap &asIntMap() const &;
    // On a temporary (e.g. `for (auto& row : db->getAll(sql).asList())`) the container is moved out, so the
    // loop never walks a destroyed value.
    VariantList asList() && { return isList() ? std::move(list()) : VariantList(); }
    VariantMap asMap() && { return isMap() ? std::move(map()) : VariantMap(); }
    VariantIntMap asIntMap() && { return isIntMap() ? std::move(intMap()) : VariantIntMap(); }

    // Mutable views turn a value of another type into an empty container of the asked kind first.
    VariantList &list();
    VariantMap &map();
    VariantIntMap &intMap();

    // Non-inserting lookups: null when missing or when this is not a container.
    const Variant &get(const std::string &key) const &;
    const Variant &get(int key) const &;
    const Variant &at(size_t index) const &;
    // On a temporary these return a copy, for the same reason.
    Variant get(const std::string &key) && { return static_cast<const Variant &>(*this).get(key); }
    Variant get(int key) && { return static_cast<const Variant &>(*this).get(key); }
    Variant at(size_t index) && { return static_cast<const Variant &>(*this).at(index); }
    size_t size() const;
    bool empty() const;

    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

    static const Variant &null();

  private:
    using Storage = std::variant<std::monostate, bool, int, float, double, std::string, detail::Box<VariantList>,
                                 detail::Box<VariantMap>, detail::Box<VariantIntMap>>;
    Storage v_;
};

// Lookup in a map without inserting; null when missing.
const Variant &lookup(const VariantMap &map, const std::string &key);

} // namespace platform
