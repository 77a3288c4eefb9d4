/*
 * Draws random numbers, text, dates and addresses from a generator kept per thread, and passwords
 * from SecureRandom. The seeded draws go through Next, NextDouble or NextBytes, often by way of
 * Get, and the first one on a thread builds its generator from a hashed identifier. Draws advance
 * one sequence per thread, so changing how many a method makes, or their order, changes what later
 * calls return after SeedThreadGeneratorForTests. The argument checks made here come before the
 * draw, so a call they refuse leaves the sequence where it was.
 */
#include "foundation/utils/studio/Randomizer.h"

#include "foundation/utils/studio/SecureRandom.h"
#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>

namespace QuorVella::Scripts::Core::Utils {
namespace {

// FNV-1a over the identifier's text: the same number for the same text on every platform.
int HashCode(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte above 127 would sign-extend, flip the
        // upper 24 bits too and give different hashes on different platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // The bits are kept as they are, so hashes of 2^31 and above become negative seeds.
    return static_cast<int>(hash);
}

thread_local std::unique_ptr<Engine::SystemRandom> t_generator;

}  // namespace

// Builds the generator on the thread's first draw and returns the same one afterwards. Re-seeding
// replaces the object, so don't keep the reference across a call to SeedThreadGeneratorForTests.
Engine::SystemRandom& Randomizer::Generator() {
    if (!t_generator) {
        // The identifier comes from the engine's stream, which is not made for several threads;
        // the lock keeps threads that start drawing at the same moment from racing on it.
        static std::mutex seedLock;
        std::string       identifier;
        {
            // Only the identifier needs the lock; the generator itself is thread_local, so it is
            // built and used without one.
            const std::lock_guard<std::mutex> guard(seedLock);
            identifier = Engine::Guid::NewGuidText();
        }
        t_generator = std::make_unique<Engine::SystemRandom>(HashCode(identifier));
    }
    return *t_generator;
}

void Randomizer::SeedThreadGeneratorForTests(int seed) {
    t_generator = std::make_unique<Engine::SystemRandom>(seed);
}

int Randomizer::Next(int maxExclusive) {
    return Generator().Next(maxExclusive);
}

int Randomizer::Next(int minInclusive, int maxExclusive) {
    return Generator().Next(minInclusive, maxExclusive);
}

double Randomizer::NextDouble() {
    return Generator().NextDouble();
}

void Randomizer::NextBytes(std::span<std::uint8_t> bytes) {
    Engine::SystemRandom& generator = Generator();
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator.Next(256));
    }
}

void Randomizer::CheckLength(int length) {
    if (length < 0) {
        throw Engine::ArgumentOutOfRangeException("Non-negative number required. (Parameter 'length')");
    }
}

void Randomizer::ThrowEmptyCollection() {
    throw Engine::ArgumentException("Cannot pick an element from an empty collection.");
}

bool Randomizer::GetBool(double probability) {
    // Written as a negated range test because NaN fails both comparisons and would slip past a
    // check for below 0 or above 1.
    if (!(probability >= 0.0 && probability <= 1.0)) {
        throw Engine::ArgumentException("Probability must be between 0 and 1.");
    }
    // The draw is at least 0 and below 1, so with the strict comparison a probability of 0 never
    // succeeds and 1 always does.
    return NextDouble() < probability;
}

int Randomizer::GetRandomInt(int min, int max) {
    return Next(min, max);
}

std::int16_t Randomizer::GetRandomShort(std::int16_t min, std::int16_t max) {
    return static_cast<std::int16_t>(Next(min, max));
}

std::uint8_t Randomizer::GetRandomByte(std::uint8_t min, std::uint8_t max) {
    return static_cast<std::uint8_t>(Next(min, max));
}

std::int8_t Randomizer::GetRandomSByte(std::int8_t min, std::int8_t max) {
    return static_cast<std::int8_t>(Next(min, max));
}

std::uint32_t Randomizer::GetRandomUInt(std::uint32_t min, std::uint32_t max) {
    // Casting keeps the distance between bounds on the same side of 2^31: 3000000000 and
    // 3000000010 become -1294967296 and -1294967286, and casting the draw back restores the
    // unsigned value.
    return static_cast<std::uint32_t>(Next(static_cast<int>(min), static_cast<int>(max)));
}

std::uint16_t Randomizer::GetRandomUShort(std::uint16_t min, std::uint16_t max) {
    return static_cast<std::uint16_t>(Next(min, max));
}

double Randomizer::GetRandomDouble(double min, double max) {
    return (max - min) * NextDouble() + min;
}

float Randomizer::GetRandomFloat(float min, float max) {
    // Computed in double and narrowed last; that final rounding can land on max itself.
    return static_cast<float>((static_cast<double>(max) - min) * NextDouble() + min);
}

Randomizer::Decimal Randomizer::GetRandomDecimal(Decimal min, Decimal max) {
    return min + static_cast<Decimal>(static_cast<double>(max - min) * NextDouble());
}

std::uint64_t Randomizer::GetRandomULong(std::uint64_t min, std::uint64_t max) {
    if (max < min) {
        throw Engine::ArgumentOutOfRangeException("'min' cannot be greater than max. (Parameter 'min')");
    }
    // For min 10, max 20 and a draw of 0.57, span is 10, scaled is 5.7, offset is 5 and the result
    // is 15.
    const std::uint64_t span = max - min;
    const double        scaled = NextDouble() * static_cast<double>(span);
    // A wide span rounds up in double precision; the draw still stays below the top.
    constexpr double twoTo64 = 18446744073709551616.0;
    // Converting a double of 2^64 or more to a 64-bit integer is undefined, so the size is tested
    // before the cast.
    std::uint64_t    offset =
        scaled >= twoTo64 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(scaled);
    if (span > 0 && offset >= span) {
        offset = span - 1;
    }
    return min + offset;
}

std::int64_t Randomizer::GetLong(std::int64_t min, std::int64_t max) {
    if (max < min) {
        throw Engine::ArgumentOutOfRangeException("'min' cannot be greater than max. (Parameter 'min')");
    }
    // Equal bounds must return here, since a span of 0 would make the remainder below divide by
    // zero.
    if (max == min) {
        return min;
    }
    std::uint8_t bytes[8];
    NextBytes(bytes);
    std::int64_t x = 0;
    std::memcpy(&x, bytes, sizeof x);
    // |x mod span| equals |x| mod span; working unsigned keeps spans wider than the signed range
    // and x = INT64_MIN free of overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    // With min -5, max 5 and x = -23, span is 10, magnitude is 23, the remainder is 3 and the
    // result is -2.
    const std::uint64_t magnitude =
        x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + magnitude % span);
}

std::uint8_t Randomizer::GetByte() {
    return static_cast<std::uint8_t>(Get<int>(0, 255));
}

std::vector<std::uint8_t> Randomizer::GetByteArray(int length) {
    // Must precede the cast to size_t, which would turn -1 into an enormous size.
    CheckLength(length);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(length));
    NextBytes(bytes);
    return bytes;
}

double Randomizer::GetNormalDist(double mean, double standardDeviation) {
    const double u1 = Get<double>(0, 1);
    const double u2 = Get<double>(0, 1);
    // Taking 1 - u1 moves the draw into (0, 1], so the logarithm never sees 0. With mean 100,
    // deviation 15, u1 = 0.5 and u2 = 0.25, radius is about 1.177, the sine is -1 and the result
    // is about 82.3.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - u1));
    return mean + standardDeviation * radius * std::sin(2.0 * std::numbers::pi * (1.0 - u2));
}

std::pair<double, double> Randomizer::Get2DVectorAsTuple() {
    const double x = GetNormalDist(0, 1);
    const double y = GetNormalDist(0, 1);
    return {x, y};
}

std::pair<double, double> Randomizer::GetRandomGeoCoordinates() {
    const double latitude = Get<double>(-90, 90);
    const double longitude = Get<double>(-180, 180);
    return {latitude, longitude};
}

std::tuple<float, float, float> Randomizer::GetColorAsTuple() {
    const float red = Get<float>(0, 1);
    const float green = Get<float>(0, 1);
    const float blue = Get<float>(0, 1);
    return {red, green, blue};
}

std::string Randomizer::GetString(int length) {
    return GetStringFromSet(Alphanumerics, length);
}

std::string Randomizer::GetPassword(int length, bool useSpecialChars) {
    CheckLength(length);
    std::string alphabet(Alphanumerics);
    if (useSpecialChars) {
        alphabet += SpecialCharacters;
    }
    std::string password(static_cast<size_t>(length), '\0');
    for (char& c : password) {
        // The index bound follows the alphabet's size, 62 characters or 72 with the special ones.
        c = alphabet[SecureRandom::Below(static_cast<std::uint32_t>(alphabet.size()))];
    }
    return password;
}

// Gives each character a random key, sorts by key and takes the front of the list, so no character
// can repeat. It makes 62 draws whatever the length, even 0.
std::string Randomizer::GetNonRepeatingString(int length) {
    CheckLength(length);
    std::vector<std::pair<double, char>> keyed;
    keyed.reserve(Alphanumerics.size());
    for (const char c : Alphanumerics) {
        keyed.emplace_back(Get<double>(0, 1), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A length above 62 is cut to 62 rather than refused.
    const size_t count = std::min(static_cast<size_t>(length), keyed.size());
    std::string  text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(keyed[i].second);
    }
    return text;
}

std::string Randomizer::GetStringFromSet(std::string_view characterSet, int length) {
    CheckLength(length);
    // An empty set is accepted for length 0, where the loop below makes no draw and the result is
    // empty text.
    if (characterSet.empty() && length > 0) {
        throw Engine::ArgumentException("String cannot be null or empty.");
    }
    std::string text(static_cast<size_t>(length), '\0');
    for (char& c : text) {
        c = characterSet[static_cast<size_t>(Next(static_cast<int>(characterSet.size())))];
    }
    return text;
}

char Randomizer::GetChar() {
    return GetChar(Letters);
}

char Randomizer::GetChar(std::string_view characters) {
    if (characters.empty()) {
        throw Engine::ArgumentException("String cannot be null or empty.");
    }
    return characters[static_cast<size_t>(Next(static_cast<int>(characters.size())))];
}

Engine::TimeSpan Randomizer::GetTimeOfDay() {
    // Drawn into named values because the evaluation order of constructor arguments is
    // unspecified, and a seeded sequence has to give the same time everywhere.
    const int hours = Next(0, 24);
    const int minutes = Next(0, 60);
    const int seconds = Next(0, 60);
    return Engine::TimeSpan(hours, minutes, seconds);
}

Engine::DateTime Randomizer::GetDate(std::optional<Engine::DateTime> start,
                                     std::optional<Engine::DateTime> end) {
    const Engine::DateTime from = start.value_or(Engine::DateTime(1900, 1, 1));
    const Engine::DateTime to = end.value_or(Engine::DateTime::Now());
    const Engine::TimeSpan span = to - from;
    if (span < Engine::TimeSpan::Zero) {
        throw Engine::ArgumentOutOfRangeException(
            "The end date must not be before the start date. (Parameter 'end')");
    }
    // Ticks are divided down to whole minutes and the remainder is dropped: from 10:00:30 to
    // 10:03:00 counts 2, so the result is 10:00:30 or 10:01:30.
    const std::int64_t minutes = span.Ticks() / Engine::TimeSpan::TicksPerMinute;
    // Checked before the narrowing cast below, which would otherwise wrap; the limit is roughly
    // 4083 years.
    if (minutes > std::numeric_limits<int>::max()) {
        throw Engine::ArgumentOutOfRangeException(
            "The dates are too far apart to count their minutes. (Parameter 'end')");
    }
    return from.AddMinutes(Next(static_cast<int>(minutes)));
}

Engine::DateTime Randomizer::GetDateTime() {
    const Engine::DateTime now = Engine::DateTime::Now();
    const Engine::DateTime start(now.Year() - 10, 1, 1);
    // On 1 January 2024 the start is 1 January 2014 and Days() is 3652, so the latest result is 31
    // December 2023. The time of day stays at midnight.
    return start.AddDays(Next((now - start).Days()));
}

DateTimeOffset Randomizer::GetDateTimeOffSet() {
    const Engine::DateTime dateTime = GetDateTime();
    // The top is excluded, so the offset runs from -14 to 13 hours.
    const int              hours = Next(-14, 14);
    return DateTimeOffset{dateTime, Engine::TimeSpan(hours, 0, 0)};
}

std::string Randomizer::GetIPAddress() {
    const int a = Next(0, 256);
    const int b = Next(0, 256);
    const int c = Next(0, 256);
    const int d = Next(0, 256);
    return fmt::format("{}.{}.{}.{}", a, b, c, d);
}

std::string Randomizer::GetIPv6Address() {
    std::string address;
    for (int group = 0; group < 8; ++group) {
        if (group > 0) {
            address += ':';
        }
        // Padding keeps each group at four digits: 255 becomes 00FF, and runs of zero groups are
        // not shortened.
        address += fmt::format("{:04X}", Next(0, 65536));
    }
    return address;
}

}  // namespace QuorVella::Scripts::Core::Utils
