// Challenge codes, shared replays and racing them.
#include "game/extras/Challenge.h"

#include "engine/platform/Storage.h"
#include "game/extras/RunMode.h"
#include "game/run/Stages.h"

namespace game {

namespace {

constexpr std::string_view kPrefix = "P1-";
// Crockford's base 32: no I, L, O or U, which read as other letters.
constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kCourseDigits = 13;  // 65 bits hold the 64 of the state
constexpr size_t kCheckDigits = 4;    // 20 bits

// Fills from the last digit back, five bits each, and keeps leading zeros so a field's width is
// fixed: 33 in four digits is "0011". Bits beyond the width are dropped.
std::string base32(uint64_t v, size_t width) {
    std::string out(width, '0');
    for (size_t i = width; i-- > 0; v >>= 5) out[i] = kDigits[v & 31];
    return out;
}

// Refuses a digit that would push set bits out of the top. Thirteen digits could hold 65 bits, so
// the first of them can only be 0 to F. On false, `out` may hold a partial value.
bool fromBase32(std::string_view s, uint64_t& out) {
    out = 0;
    for (char c : s) {
        const size_t d = kDigits.find(c);
        if (d == std::string_view::npos || (out >> 59) != 0) return false;
        out = out << 5 | d;
    }
    return !s.empty();
}

// The check covers the version too: another version would build another course from the
// same state, so its codes do not read here.
uint64_t checkOf(std::string_view body) {
    // 64-bit FNV-1a over the version, a separator and the body. The separator keeps the end of the
    // version from running into the start of the body.
    uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
    };
    mix(gameVersion());
    mix("|");
    mix(body);
    // Folds the high bits down before keeping the low 20, which are exactly the four check digits.
    return (h ^ (h >> 29)) & ((1u << (5 * kCheckDigits)) - 1);
}

bool refuse(std::string& error) {
    error = kChallengeRefused;
    return false;
}

// Shared by the writer and both readers. A daily challenge must carry the very state its date
// produces, so a day cannot be paired with another course.
bool validChallenge(const Challenge& c) {
    if (c.daily) return c.stage == kRandomStage && c.courseState == dailyCourseState(*c.daily);
    return isStage(c.stage);
}

}  // namespace

std::optional<std::string> challengeCode(const Challenge& c) {
    if (c.score < 0 || c.score > kMaxCodeScore || !validChallenge(c)) return std::nullopt;
    std::string body(kPrefix);
    if (c.daily) {
        std::string day = c.daily->text();
        body += 'D' + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
    } else {
        body += 'S' + std::to_string(c.stage);
    }
    // The check is taken over everything before its own dash, prefix included; readChallengeCode
    // cuts the text at the last dash to hash the same span.
    body += '-' + base32(c.courseState, kCourseDigits) + '-' + std::to_string(c.score);
    return body + '-' + base32(checkOf(body), kCheckDigits);
}

bool readChallengeCode(std::string_view text, Challenge& out, std::string& error) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // The longest code is a daily one with a seven-digit score: 3 + 9 + 1 + 13 + 1 + 7 + 1 + 4 =
    // 39 characters.
    if (text.size() >= 40) return refuse(error);
    std::string code(text);
    for (char& ch : code)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (code.compare(0, kPrefix.size(), kPrefix) != 0) return refuse(error);
    const size_t lastDash = code.rfind('-');
    const std::string_view body = std::string_view(code).substr(0, lastDash);
    uint64_t check = 0;
    // The length is compared as well as the value, because extra leading zeros would decode to the
    // same number.
    if (lastDash == std::string::npos || !fromBase32(std::string_view(code).substr(lastDash + 1), check) ||
        code.size() - lastDash - 1 != kCheckDigits || check != checkOf(body))
        return refuse(error);
    // What the check covers is ours: read it strictly all the same.
    std::string_view rest = body.substr(kPrefix.size());
    // Cuts off the text up to the next dash and moves `rest` past it, so the calls must follow the
    // order of the fields. After the last field `rest` is empty.
    auto field = [&rest]() {
        const size_t dash = rest.find('-');
        std::string_view f = rest.substr(0, dash);
        rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
        return f;
    };
    const std::string_view course = field(), state = field(), score = field();
    Challenge c;
    if (course.size() == 2 && course[0] == 'S' && course[1] >= '1' && course[1] <= '7') {
        c.stage = course[1] - '0';
    } else if (course.size() == 9 && course[0] == 'D') {
        // Puts back the dashes that challengeCode took out, so 20270101 is parsed as 2027-01-01
        // and a day that does not exist is refused.
        const std::string d(course.substr(1));
        c.daily = CalendarDate::parse(d.substr(0, 4) + '-' + d.substr(4, 2) + '-' + d.substr(6, 2));
        c.stage = kRandomStage;
        if (!c.daily) return refuse(error);
    } else {
        return refuse(error);
    }
    int64_t points = 0;
    // A bad character or too many digits turns points to -1, and it stays negative from there:
    // even -1 * 10 + 9 is -1. Testing the limit before multiplying keeps long input from
    // overflowing.
    for (char ch : score) points = ch >= '0' && ch <= '9' && points <= kMaxCodeScore ? points * 10 + (ch - '0') : -1;
    // Text left after the third field is refused, and so is a leading zero, which leaves each
    // score one spelling. An empty score needs its own test, since the loop would leave points at
    // 0.
    if (!rest.empty() || state.size() != kCourseDigits || !fromBase32(state, c.courseState) || score.empty() ||
        (score.size() > 1 && score[0] == '0') || points < 0 || points > kMaxCodeScore)
        return refuse(error);
    c.score = static_cast<int>(points);
    if (!validChallenge(c)) return refuse(error);
    // Assigned only once every test has passed, so a refused code leaves the caller's challenge as
    // it was.
    out = std::move(c);
    return true;
}

bool readSharedReplay(std::string_view text, Challenge& out, std::string& error) {
    Replay r;
    std::string why;
    // The size is tested before parsing, and the parser's own reason in `why` is dropped in favour
    // of the one refusal message.
    if (text.size() > kMaxSharedReplayBytes || !readReplay(text, r, why) || r.version != gameVersion())
        return refuse(error);
    Challenge c;
    c.stage = r.stage;
    c.courseState = r.rngState;
    c.score = r.score;
    c.ghost = std::move(r.ghost);
    if (!r.date.empty()) c.daily = CalendarDate::parse(r.date);
    if (!validChallenge(c)) return refuse(error);
    out = std::move(c);
    return true;
}

bool loadSharedReplay(const std::string& path, Challenge& out, std::string& error) {
    std::string text, why;
    if (!eng::Storage::readWholeFile(path, text, &why, kMaxSharedReplayBytes)) return refuse(error);
    return readSharedReplay(text, out, error);
}

bool readChallenge(const std::string& codeOrPath, Challenge& out, std::string& error) {
    // A failed try as a code has already set `error`, which the early return below relies on. It
    // stays set even if the file then loads, so go by the return value.
    if (readChallengeCode(codeOrPath, out, error)) return true;
    // Anything that is not a code names a file; a code gone wrong names none.
    if (codeOrPath.compare(0, kPrefix.size(), kPrefix) == 0 && !eng::Storage::exists(codeOrPath)) return false;
    return loadSharedReplay(codeOrPath, out, error);
}

bool challengeStageOpen(const Challenge& c, const SaveData& save, std::string& why) {
    if (c.daily || RunMode::stageOpen(c.stage, save.gameProgress)) return true;
    why = c.stage == kRandomStage ? std::string("Open the random stage first: this challenge is a run on it.")
                                  : "Open Stage " + std::to_string(c.stage) + " first: this challenge is a run on it.";
    return false;
}

void startChallenge(const Challenge& c) { RunMode::startChallenge(c.stage, c.daily, c.courseState, c.score, c.ghost); }

// The ghost is not copied into the challenge, as a code cannot carry it; it travels in the replay
// text. The code may be none while the file name and text are still filled in.
SharedChallenge shareChallenge(const Replay& attempt) {
    SharedChallenge s;
    Challenge c;
    c.stage = attempt.stage;
    c.courseState = attempt.rngState;
    c.score = attempt.score;
    if (!attempt.date.empty()) c.daily = CalendarDate::parse(attempt.date);
    s.code = challengeCode(c);
    // Gives names such as challenge-stage3-1200.replay or challenge-daily-2027-01-01-1200.replay.
    s.fileName = "challenge-" + (c.daily ? "daily-" + attempt.date : "stage" + std::to_string(c.stage)) + "-" +
                 std::to_string(c.score) + ".replay";
    s.replayText = writeReplay(attempt);
    return s;
}

}  // namespace game
