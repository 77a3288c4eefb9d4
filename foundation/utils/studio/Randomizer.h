#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Errors.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Engine {
class SystemRandom;
}  // namespace Engine

namespace QuorVella::Scripts::Core::Utils {

// A date and time together with its offset from UTC.
struct DateTimeOffset {
    Engine::DateTime dateTime;
    Engine::TimeSpan offset;
};

namespace detail {

// The name an unsupported type is reported under ("Int64", "Boolean", ...).
template <class T>
std::string_view NumberTypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, char>) {
        return "Char";
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) {
        return "Int64";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else {
        return typeid(T).name();
    }
}

// Enumerations list their declared values through the `JsonEnumNames(E)` function declared next
// to them (the same list that names them in JSON), found by argument-dependent lookup.
template <class E>
concept ListsItsValues = std::is_enum_v<E> && requires {
    JsonEnumNames(E{});
};

}  // namespace detail

// Random values of many kinds. Every draw uses the calling thread's own generator, made at the
// thread's first use and seeded from a new identifier; so calls from several threads never share
// state. Integer ranges [min, max) exclude their top; equal bounds give the bound and a top below
// the bottom is an argument error, as the engine's generator does. Passwords alone come from the
// operating system's secure source.
class Randomizer {
public:
    // The decimal number type of the typed ranges.
    using Decimal = long double;

    // True when a real draw in [0, 1) is below `probability`. Throws ArgumentException
    // "Probability must be between 0 and 1." outside [0, 1] (and for NaN).
    static bool GetBool(double probability);

    // The typed range of T: int, double, float, Decimal, int16, uint8, int8, uint32, uint16 and
    // uint64 have one; any other type throws ArgumentException "Unsupported type: <name>".
    template <class T>
    static T Get(T range1, T range2);

    // In [min, max). Throws ArgumentOutOfRangeException when max < min.
    static int          GetRandomInt(int min, int max);
    static std::int16_t GetRandomShort(std::int16_t min, std::int16_t max);
    static std::uint8_t GetRandomByte(std::uint8_t min, std::uint8_t max);
    static std::int8_t  GetRandomSByte(std::int8_t min, std::int8_t max);
    // The bounds are taken as signed 32-bit values, so a range that straddles 2^31 is refused.
    static std::uint32_t GetRandomUInt(std::uint32_t min, std::uint32_t max);
    static std::uint16_t GetRandomUShort(std::uint16_t min, std::uint16_t max);
    // (max - min) x a real draw in [0, 1) + min.
    static double  GetRandomDouble(double min, double max);
    static float   GetRandomFloat(float min, float max);
    static Decimal GetRandomDecimal(Decimal min, Decimal max);
    // min + (draw x (max - min)) truncated, in [min, max) (min when equal). Throws
    // ArgumentOutOfRangeException when max < min.
    static std::uint64_t GetRandomULong(std::uint64_t min, std::uint64_t max);

    // min + |x mod (max - min)| for eight random bytes x: in [min, max), min when the bounds are
    // equal. Throws ArgumentOutOfRangeException when max < min. The whole 64-bit range works.
    static std::int64_t GetLong(std::int64_t min, std::int64_t max);

    // 0 to 254: 255 is never drawn.
    static std::uint8_t GetByte();
    // Throws ArgumentOutOfRangeException for a negative length.
    static std::vector<std::uint8_t> GetByteArray(int length);

    // A normally distributed value (Box-Muller over two draws in [0, 1)).
    static double                    GetNormalDist(double mean, double standardDeviation);
    static std::pair<double, double> Get2DVectorAsTuple();
    // (latitude in [-90, 90), longitude in [-180, 180)).
    static std::pair<double, double> GetRandomGeoCoordinates();
    // (red, green, blue), each in [0, 1] (a draw just below 1 may round up to 1 in single precision).
    static std::tuple<float, float, float> GetColorAsTuple();

    // The text operations throw ArgumentOutOfRangeException for a negative length.
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view Alphanumerics =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::string_view SpecialCharacters = "!@#$%^&*()";

    static std::string GetString(int length);
    // Drawn from the operating system's secure source, never from the seeded generators.
    static std::string GetPassword(int length, bool useSpecialChars);
    // At most 62 characters, all different.
    static std::string GetNonRepeatingString(int length);
    // Throws ArgumentException "String cannot be null or empty." when characters are needed from
    // an empty set.
    static std::string GetStringFromSet(std::string_view characterSet, int length);
    static char        GetChar();
    // Throws ArgumentException "String cannot be null or empty." for an empty text.
    static char GetChar(std::string_view characters);

    // Hours [0, 24), minutes [0, 60), seconds [0, 60).
    static Engine::TimeSpan GetTimeOfDay();
    // start (default 1900-01-01) plus a whole number of minutes in [0, minutes from start to end);
    // end defaults to the wall clock's local time. Throws ArgumentOutOfRangeException when end is
    // before start or the span has more minutes than a 32-bit count holds.
    static Engine::DateTime GetDate(std::optional<Engine::DateTime> start = std::nullopt,
                                    std::optional<Engine::DateTime> end = std::nullopt);
    // 1 January ten years before the current year, plus whole days up to (not including) today.
    static Engine::DateTime GetDateTime();
    // GetDateTime() with an offset of whole hours in [-14, 14).
    static DateTimeOffset GetDateTimeOffSet();
    // "a.b.c.d", each part in [0, 256).
    static std::string GetIPAddress();
    // Eight groups of four upper-case hexadecimal digits joined by ":".
    static std::string GetIPv6Address();

    // One of the enumeration's declared values, drawn uniformly by position.
    template <detail::ListsItsValues T>
    static T GetEnumValue();

    // An element at a uniformly drawn index. The collection forms throw ArgumentException when
    // the collection is empty.
    template <class T, class... More>
    requires(std::is_convertible_v<const More&, T>&&...) static T
        GetFromArgs(const T& first, const More&... more);
    template <class T>
    static T GetFromArray(std::span<const T> array);
    template <class T>
    static T GetFromArray(const std::vector<T>& array) {
        return GetFromArray(std::span<const T>(array));
    }
    // The element at index Get<int>(0, count) in the collection's order.
    template <std::ranges::forward_range Collection>
    static std::ranges::range_value_t<Collection>
    GetRandomElementFromCollection(const Collection& collection);

    // Each item with a chance proportional to its weight, walking the map in its order. Throws
    // Engine::Exception "Should not reach here" when no item qualifies (an empty map).
    template <class T, class Hash, class KeyEqual>
    static T GetFromWeighted(const Engine::Dictionary<T, double, Hash, KeyEqual>& weightedItems);

    // Fisher-Yates, filling each position from the end with an element of the part not yet fixed.
    template <class List>
    static void Shuffle(List& list);

    // Re-seeds the calling thread's generator, so a test can repeat a sequence of draws.
    static void SeedThreadGeneratorForTests(int seed);

private:
    static Engine::SystemRandom& Generator();
    // The generator's primitives: [0, n), [a, b), [0, 1) and bytes.
    static int               Next(int maxExclusive);
    static int               Next(int minInclusive, int maxExclusive);
    static double            NextDouble();
    static void              NextBytes(std::span<std::uint8_t> bytes);
    static void              CheckLength(int length);
    [[noreturn]] static void ThrowEmptyCollection();
};

// ---- template definitions ----

template <class T>
T Randomizer::Get(T range1, T range2) {
    // The typed ranges, in their fixed order; 64-bit signed integers have none.
    if constexpr (std::is_same_v<T, int>) {
        return GetRandomInt(range1, range2);
    } else if constexpr (std::is_same_v<T, double>) {
        return GetRandomDouble(range1, range2);
    } else if constexpr (std::is_same_v<T, float>) {
        return GetRandomFloat(range1, range2);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return GetRandomDecimal(range1, range2);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return GetRandomShort(range1, range2);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return GetRandomByte(range1, range2);
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        return GetRandomSByte(range1, range2);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return GetRandomUInt(range1, range2);
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return GetRandomUShort(range1, range2);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 8) {
        return static_cast<T>(GetRandomULong(range1, range2));
    } else {
        throw Engine::ArgumentException(fmt::format("Unsupported type: {0}", detail::NumberTypeName<T>()));
    }
}

template <detail::ListsItsValues T>
T Randomizer::GetEnumValue() {
    const auto values = JsonEnumNames(T{});
    const auto count = static_cast<int>(std::size(values));
    return std::begin(values)[Get<int>(0, count)].value;
}

template <class T, class... More>
requires(std::is_convertible_v<const More&, T>&&...) T Randomizer::GetFromArgs(const T& first,
                                                                               const More&... more) {
    const std::vector<T> items{first, static_cast<T>(more)...};
    return items[static_cast<size_t>(Get<int>(0, static_cast<int>(items.size())))];
}

template <class T>
T Randomizer::GetFromArray(std::span<const T> array) {
    if (array.empty()) {
        ThrowEmptyCollection();
    }
    return array[static_cast<size_t>(Get<int>(0, static_cast<int>(array.size())))];
}

template <std::ranges::forward_range Collection>
std::ranges::range_value_t<Collection>
Randomizer::GetRandomElementFromCollection(const Collection& collection) {
    const auto count = static_cast<int>(std::ranges::distance(collection));
    if (count == 0) {
        ThrowEmptyCollection();
    }
    auto at = std::ranges::begin(collection);
    std::ranges::advance(at, Get<int>(0, count));
    return *at;
}

template <class T, class Hash, class KeyEqual>
T Randomizer::GetFromWeighted(const Engine::Dictionary<T, double, Hash, KeyEqual>& weightedItems) {
    double total = 0;
    for (const auto& [item, weight] : weightedItems) {
        total += weight;
    }
    const double draw = Get<double>(0, total);
    double       running = 0;
    for (const auto& [item, weight] : weightedItems) {
        running += weight;
        if (draw <= running) {
            return item;
        }
    }
    throw Engine::Exception("Should not reach here");
}

template <class List>
void Randomizer::Shuffle(List& list) {
    using std::swap;
    auto n = static_cast<int>(std::size(list));
    while (n > 1) {
        const int k = Next(n);
        --n;
        swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}

}  // namespace QuorVella::Scripts::Core::Utils
