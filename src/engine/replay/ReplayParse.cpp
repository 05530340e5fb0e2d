// The replay file's reader. A file is outside text: what it may build is bounded (its size, its
// options and settings, its frames), and every refusal names the line and byte where it went wrong.
#include <fstream>
#include <iterator>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayText.h"

namespace engine {

namespace {

// These limits keep a damaged or oversized file from taking unbounded memory. The byte limit is
// tested before anything is parsed, the others as the lines come in.
constexpr std::size_t kMaxBytes = 256u << 20;
constexpr std::size_t kMaxArgs = 1000;
constexpr std::size_t kMaxSettings = 100'000;
constexpr long long kMaxFrames = 1'000'000'000;  // about 190 days at 60 frames a second
constexpr std::size_t kMaxRuns = 2'000'000;    // frames with changes: 9 hours of a window's frames
constexpr std::size_t kMaxFingers = 64;
constexpr int kMaxDisplay = 16384;

// A piece of one line. The text is a view into the buffer being parsed, so it is valid only while
// that buffer lives; what is kept in the run is copied out.
struct Token {
    std::string_view text;
    std::size_t byte;  // 1-based offset in the file
};

// Thrown by whatever finds a line wrong and caught in ParseReplay, which adds the line number.
// Code below it can therefore use values without checking for errors.
struct BadLine {
    std::string what;
    std::size_t byte;
};

// Typed access to one line's tokens, where token 0 is the word that names the line and the values
// start at 1. Each getter either returns a value in range or throws BadLine with the byte of the
// token at fault. word() needs at least one token, which ParseReplay makes sure of before it calls
// anything else.
class LineReader {
public:
    LineReader(std::vector<Token> tokens, std::size_t lineByte) : t_(std::move(tokens)), lineByte_(lineByte) {}
    std::size_t size() const { return t_.size(); }
    std::string_view word() const { return t_[0].text; }
    // Here n includes the word itself, while the message counts values only: Count(3) on "p 1"
    // says that it expects 2 values, not 1.
    void Count(std::size_t n) const {
        if (t_.size() != n)
            throw BadLine{"\"" + std::string(word()) + "\" expects " + std::to_string(n - 1) + " values, not " +
                              std::to_string(t_.size() - 1),
                          lineByte_};
    }
    const Token& At(std::size_t i) const {
        if (i >= t_.size()) throw BadLine{"\"" + std::string(word()) + "\" is missing a value", lineByte_};
        return t_[i];
    }
    float Float(std::size_t i) const {
        // At() checks the index, so the plain t_[i] in the message below is within bounds; Integer
        // and Text rely on the same order.
        const auto v = ParseFloat(At(i).text);
        if (!v) throw BadLine{"expects a finite number, not \"" + Show(i) + "\"", t_[i].byte};
        return *v;
    }
    long long Integer(std::size_t i, long long min, long long max) const {
        const auto v = ParseInteger(At(i).text, min, max);
        if (!v)
            throw BadLine{"expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                              ", not \"" + Show(i) + "\"",
                          t_[i].byte};
        return *v;
    }
    std::string Text(std::size_t i) const {
        auto v = UnescapeToken(At(i).text);
        if (!v) throw BadLine{"bad escape in \"" + Show(i) + "\"", t_[i].byte};
        return std::move(*v);
    }
    bool Flag(std::size_t i) const { return Integer(i, 0, 1) == 1; }
    [[noreturn]] void Fail(std::size_t i, std::string what) const { throw BadLine{std::move(what), At(i).byte}; }

private:
    // Makes a token fit for an error message: at most 40 bytes, with control bytes and those
    // outside ASCII shown as "?".
    std::string Show(std::size_t i) const {
        std::string s(t_[i].text.substr(0, 40));
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        return s;
    }
    std::vector<Token> t_;
    std::size_t lineByte_;
};

// Reads one line between the first line and "begin". In seen, version sets 1, data 2 and seed 4,
// each only after its value was read without a throw; ParseReplay asks for all three, which is 7.
// Without a clock or display line the defaults of ReplayHeader stay. A repeated single value
// replaces the earlier one, while options and settings are appended in file order.
void HeaderLine(const LineReader& r, ReplayHeader& h, unsigned& seen) {
    const std::string_view w = r.word();
    if (w == "version") r.Count(2), h.version = r.Text(1), seen |= 1;
    else if (w == "data") r.Count(2), h.dataDigest = r.Text(1), seen |= 2;
    else if (w == "seed") r.Count(2), h.seed = static_cast<std::uint64_t>(r.Integer(1, 0, 0x7fffffffffffffffLL)), seen |= 4;
    else if (w == "clock") {
        r.Count(2);
        // Whole numbers up to 2^50 fit a double exactly, so the cast loses nothing.
        h.wallStartMs = static_cast<double>(r.Integer(1, 0, 1LL << 50));  // milliseconds since the epoch
    } else if (w == "display") {
        r.Count(3);
        h.displayWidth = static_cast<int>(r.Integer(1, 1, kMaxDisplay));
        h.displayHeight = static_cast<int>(r.Integer(2, 1, kMaxDisplay));
    } else if (w == "arg") {
        r.Count(2);
        // Tested before the push, so the list never grows past its limit.
        if (h.args.size() >= kMaxArgs) r.Fail(0, "more than " + std::to_string(kMaxArgs) + " options");
        h.args.push_back(r.Text(1));
    } else if (w == "setting") {
        r.Count(4);
        if (h.settings.size() >= kMaxSettings) r.Fail(0, "more than " + std::to_string(kMaxSettings) + " settings");
        const std::string type(r.At(1).text);
        SettingValue value;
        // The range is that of a 32-bit int, so the narrowing cast cannot change the value.
        if (type == "i") value = static_cast<int>(r.Integer(3, INT32_MIN, INT32_MAX));
        else if (type == "f") value = r.Float(3);
        else if (type == "s") value = r.Text(3);
        else r.Fail(1, "a setting's type is i, f or s");
        h.settings.emplace_back(r.Text(2), std::move(value));
    } else {
        r.Fail(0, "unknown header line \"" + std::string(w.substr(0, 20)) + "\"");
    }
}

void FingersLine(const LineReader& r, ReplayFrame& f) {
    const auto count = static_cast<std::size_t>(r.Integer(1, 0, kMaxFingers));
    // The count was limited to kMaxFingers just above, so the product stays small. Two fingers
    // need 2 + 4 * 2 = 10 tokens, with the first finger at tokens 2 to 5 and the second at 6 to 9.
    r.Count(2 + 4 * count);
    std::vector<InputFeed::Finger> fingers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 2 + 4 * i;
        fingers.push_back({static_cast<int>(r.Integer(at, INT32_MIN, INT32_MAX)),
                           {r.Float(at + 1), r.Float(at + 2)}, r.Flag(at + 3)});
    }
    // Set even when the count is 0: an empty list says that no finger is left, while an unset one
    // says that nothing changed.
    f.fingers = std::move(fingers);
}

// One line of the frames; true when it ends frames (then `ended` says how many).
bool FrameLine(const LineReader& r, ReplayFrame& f, long long& ended) {
    // Changes gather in f over several lines until an "n" line ends the frame. Key and axis lines
    // append, so their order within the frame is kept; for the other changes a later line replaces
    // an earlier one.
    const std::string_view w = r.word();
    if (w == "n") {
        // "n" alone ends one frame, "n 60" ends sixty. With more tokens than that, Count is
        // certain to throw.
        if (r.size() > 2) r.Count(2);
        ended = r.size() == 2 ? r.Integer(1, 1, kMaxFrames) : 1;
        return true;
    }
    if (w == "t") {
        if (r.size() != 2) r.Count(3);
        const float game = r.Float(1), real = r.size() == 3 ? r.Float(2) : game;
        // Infinities and NaN were already refused by Float, so these comparisons cover what is
        // left.
        if (game < 0.0f || real < 0.0f || game > 3600.0f || real > 3600.0f) r.Fail(1, "frame seconds out of range");
        f.seconds = {game, real};
    } else if (w == "d") {
        r.Count(3);
        f.display = {static_cast<int>(r.Integer(1, 1, kMaxDisplay)), static_cast<int>(r.Integer(2, 1, kMaxDisplay))};
    } else if (w == "k") {
        r.Count(3);
        const Key key = KeyFromName(r.At(1).text);
        // Key::None stands for an unknown name here, so it is refused and never stored as a key.
        if (key == Key::None) r.Fail(1, "no key is named \"" + std::string(r.At(1).text.substr(0, 30)) + "\"");
        f.keys.emplace_back(key, r.Flag(2));
    } else if (w == "a") {
        r.Count(4);
        const float v = r.Float(3);
        if (v < -1.0f || v > 1.0f) r.Fail(3, "an axis reads from -1 to 1");
        f.axes.push_back({static_cast<int>(r.Integer(1, 1, kMaxJoysticks)),
                          static_cast<int>(r.Integer(2, 1, kJoystickAxes)), v});
    } else if (w == "p") {
        r.Count(3);
        f.pointer = glm::vec2(r.Float(1), r.Float(2));
    } else if (w == "q") {
        r.Count(2);
        f.pointerPresent = r.Flag(1);
    } else if (w == "w") {
        r.Count(3);
        f.scroll = {r.Float(1), r.Float(2)};
    } else if (w == "j") {
        const auto count = static_cast<std::size_t>(r.Integer(1, 0, kMaxJoysticks));
        // The count was bounded before it is used here, and the line must hold exactly that many
        // names.
        r.Count(2 + count);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) names.push_back(r.Text(2 + i));
        f.joysticks = std::move(names);
    } else if (w == "f") {
        FingersLine(r, f);
    } else if (w == "s") {
        r.Count(1);
        f.activation = true;
    } else {
        r.Fail(0, "unknown frame line \"" + std::string(w.substr(0, 20)) + "\"");
    }
    return false;
}

// Cuts a line at spaces and gives each token its place in the file: "w 0 1" starting at byte 101
// yields bytes 101, 103 and 105. Several spaces in a row make no empty tokens, and a line of
// spaces alone makes none at all. Other white space is not a separator, so a carriage return
// before the line break stays in the last token.
std::vector<Token> Split(std::string_view line, std::size_t lineByte) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', i), line.size());
        tokens.push_back({line.substr(i, end - i), lineByte + i});
        i = end;
    }
    return tokens;
}

}  // namespace

// Walks the text line by line through four parts: the format line, the header up to "begin", the
// frames, and the state after "end", where any further line is an error. A file that stops among
// its frames is still accepted, with complete left false.
std::optional<ReplayRun> ParseReplay(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "line 1, byte 1: longer than " + std::to_string(kMaxBytes >> 20) + " MB";
        return std::nullopt;
    }
    ReplayRun run;
    enum class Part { Magic, Header, Frames, Done } part = Part::Magic;
    unsigned seen = 0;
    ReplayFrame frame;
    std::size_t pos = 0, lineNo = 0;
    try {
        while (pos < text.size()) {
            const std::size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) break;  // a last line cut off in the middle is not read
            const std::string_view line = text.substr(pos, nl - pos);
            const std::size_t lineByte = pos + 1;
            pos = nl + 1;
            ++lineNo;
            LineReader r(Split(line, lineByte), lineByte);
            // Must come before any use of word(), which reads the first token unchecked.
            if (r.size() == 0) throw BadLine{"empty line", lineByte};
            if (part == Part::Done) r.Fail(0, "text after the end line");
            if (part == Part::Magic) {
                r.Count(2);
                if (r.word() != "holeshot-replay") r.Fail(0, "not a replay file (no \"holeshot-replay\" line)");
                if (r.Integer(1, 0, 1 << 20) != ReplayHeader::kFormat)
                    r.Fail(1, "replay format " + std::string(r.At(1).text) + ", this program reads format " +
                                  std::to_string(ReplayHeader::kFormat));
                part = Part::Header;
            } else if (part == Part::Header) {
                if (r.word() != "begin") {
                    HeaderLine(r, run.header, seen);
                    continue;
                }
                r.Count(1);
                if (seen != 7) r.Fail(0, "the header lacks its version, data or seed line");
                part = Part::Frames;
            } else if (r.word() == "end") {
                r.Count(2);
                // The count has to match the frames added up so far, which shows up a file that
                // lost or gained lines in the middle.
                if (r.Integer(1, 0, kMaxFrames) != run.frames)
                    r.Fail(1, "the end line counts " + std::string(r.At(1).text) + " frames, the file holds " +
                                  std::to_string(run.frames));
                if (!frame.empty()) r.Fail(0, "changes of a frame that never ended");
                run.complete = true;
                part = Part::Done;
            } else if (long long ended = 0; FrameLine(r, frame, ended)) {
                // Both numbers are at most kMaxFrames, so the sum cannot overflow before it is
                // compared.
                if (run.frames + ended > kMaxFrames) r.Fail(0, "more than " + std::to_string(kMaxFrames) + " frames");
                run.frames += ended;
                // "w 0 1", "n", "n 59" becomes one run of 60 frames that begins with the scroll.
                // If the very first frames are quiet there is no run to lengthen, so they start
                // one with an empty frame.
                if (frame.empty() && !run.runs.empty()) {
                    run.runs.back().second += ended;  // quiet frames only lengthen the run before
                    continue;
                }
                if (run.runs.size() >= kMaxRuns)
                    r.Fail(0, "more than " + std::to_string(kMaxRuns) + " frames with changes");
                run.runs.emplace_back(std::move(frame), ended);
                // A moved-from optional still counts as set, so without a fresh frame the old
                // changes would show up again in the next one.
                frame = ReplayFrame();
            }
        }
    } catch (const BadLine& bad) {
        error = "line " + std::to_string(lineNo) + ", byte " + std::to_string(bad.byte) + ": " + bad.what;
        return std::nullopt;
    }
    // Reaching "begin" is enough to get past this, even with no frames after it. The place
    // reported is where the next line would have started.
    if (part == Part::Magic || part == Part::Header) {
        error = "line " + std::to_string(lineNo + 1) + ", byte " + std::to_string(pos + 1) +
                ": the file ends before its first frame";
        return std::nullopt;
    }
    // Changes read after the last "n" line are dropped here, since their frame never ended.
    return run;
}

std::optional<ReplayRun> LoadReplay(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure, which would turn into a huge size when made unsigned; the max
    // brings it to 0. Asking for the size first avoids loading a file that ParseReplay would
    // refuse anyway.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    if (size > kMaxBytes) {
        error = path + ": line 1, byte 1: longer than " + std::to_string(kMaxBytes >> 20) + " MB";
        return std::nullopt;
    }
    in.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto run = ParseReplay(text, error);
    if (!run) error = path + ": " + error;
    return run;
}

}  // namespace engine
