// libFuzzer harness for the save reader. Whatever the bytes, the reader must give back a
// record the game could have written (whole best scores from 0, red, green and blue from 0 to 2,
// an opaque alpha, an unlock level from 0 to 7), a file it cannot read must leave the fresh
// record, and writing the record and reading it back must give the very same record, bit
// for bit, without a complaint. Any breach aborts, which libFuzzer reports as a finding;
// AddressSanitizer and UBSan catch the rest.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/save/SaveFile.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "save reader: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(input.size() > 400 ? 400 : input.size()), input.data());
    std::abort();
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameRecord(const game::SaveData& x, const game::SaveData& y) {
    for (size_t i = 0; i < x.bestScore.size(); ++i)
        if (!sameBits(x.bestScore[i], y.bestScore[i])) return false;
    for (size_t i = 0; i < x.colors.size(); ++i) {
        const eng::Color& a = x.colors[i];
        const eng::Color& b = y.colors[i];
        if (!sameBits(a.r, b.r) || !sameBits(a.g, b.g) || !sameBits(a.b, b.b) || !sameBits(a.a, b.a)) return false;
    }
    return x.gameProgress == y.gameProgress && x.unlockeds == y.unlockeds;
}

bool channelOk(float v) { return std::isfinite(v) && !std::signbit(v) && v <= 2.0f; }

// What the game itself can put in a record.
bool gameCouldWrite(const game::SaveData& d) {
    for (float v : d.bestScore)
        if (!std::isfinite(v) || std::signbit(v) || v != std::trunc(v)) return false;
    for (const eng::Color& c : d.colors)
        if (!channelOk(c.r) || !channelOk(c.g) || !channelOk(c.b) || c.a != 1.0f) return false;
    return d.gameProgress >= 0 && d.gameProgress <= 7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    game::SaveData record;
    game::SaveFile::Reading reading = game::SaveFile::read(input, record);
    if (!reading.readable && !sameRecord(record, game::SaveData{}))
        fail("an unreadable file changed the fresh record", input);
    if (!gameCouldWrite(record)) fail("the record holds a value the game never writes", input);
    (void)reading.warning("save.json");  // the log line is built from hostile keys too

    std::string written = game::SaveFile::serialize(record);
    game::SaveData again;
    game::SaveFile::Reading second = game::SaveFile::read(written, again);
    if (!second.readable) fail("the game cannot read what it wrote", written);
    if (!second.ignored.empty() || !second.clamped.empty()) fail("reading back what the game wrote complained", written);
    if (!sameRecord(record, again)) fail("writing and reading back changed the record", written);
    if (game::SaveFile::serialize(again) != written) fail("the written text is not stable", written);
    return 0;
}
