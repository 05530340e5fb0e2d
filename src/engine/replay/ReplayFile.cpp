/*
 * Turns a run's frames into lines of text on disk, and hashes a data folder so that changed data
 * can be told apart. Open writes the header up to "begin"; AddFrame then writes a frame's changes
 * followed by the "n" line that ends it, while quiet frames only raise a counter that WriteIdle
 * later puts out as one line. Finish adds the end line with the total. Open has to come first,
 * since Write drops its text while there is no file. SaveCopy reads the running recording back and
 * completes only the copy.
 */
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/replay/ReplayText.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: enough to tell changed data files apart, and the same on every machine.
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Add(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(p[i]);
            h *= 0x100000001b3ull;
        }
    }
    // The terminator keeps a name from running into the bytes hashed after it: "ab" then "c"
    // hashes differently from "a" then "bc".
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }  // with its terminator
};

// The letter after "setting" tells the reader which type to build, so an int 1 and a float 1 stay
// distinct though both are written "1".
std::string SettingLine(const std::string& key, const SettingValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "setting i " + EscapeToken(key) + " " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return "setting f " + EscapeToken(key) + " " + FloatText(*f);
    return "setting s " + EscapeToken(key) + " " + EscapeToken(std::get<std::string>(value));
}

std::string FrameLines(const ReplayFrame& f) {
    std::string out;
    if (f.seconds) {
        out += "t " + FloatText(f.seconds->first);
        // The second number is left out when both are equal; the reader then takes the first for
        // both.
        if (f.seconds->second != f.seconds->first) out += " " + FloatText(f.seconds->second);
        out += "\n";
    }
    if (f.display) out += "d " + std::to_string(f.display->first) + " " + std::to_string(f.display->second) + "\n";
    for (const auto& [key, down] : f.keys) out += "k " + std::string(KeyName(key)) + (down ? " 1\n" : " 0\n");
    for (const auto& a : f.axes)
        out += "a " + std::to_string(a.joystick) + " " + std::to_string(a.axis) + " " + FloatText(a.value) + "\n";
    if (f.pointer) out += "p " + FloatText(f.pointer->x) + " " + FloatText(f.pointer->y) + "\n";
    if (f.pointerPresent) out += *f.pointerPresent ? "q 1\n" : "q 0\n";
    if (f.scroll != glm::vec2(0.0f)) out += "w " + FloatText(f.scroll.x) + " " + FloatText(f.scroll.y) + "\n";
    if (f.joysticks) {
        out += "j " + std::to_string(f.joysticks->size());
        for (const auto& name : *f.joysticks) out += " " + EscapeToken(name);
        out += "\n";
    }
    if (f.fingers) {
        // The count goes first because the reader works out from it how many values the line must
        // have, four for each finger.
        out += "f " + std::to_string(f.fingers->size());
        for (const auto& g : *f.fingers)
            out += " " + std::to_string(g.id) + " " + FloatText(g.position.x) + " " + FloatText(g.position.y) +
                   (g.down ? " 1" : " 0");
        out += "\n";
    }
    if (f.activation) out += "s\n";
    return out;
}

std::string IdleLine(long long frames) { return frames == 1 ? "n\n" : "n " + std::to_string(frames) + "\n"; }

}  // namespace

std::string DataDigest(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, and the hash depends on order, so the paths are
    // sorted first.
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const auto& path : files) {
        // The path is taken relative to the folder and with forward slashes, so where the folder
        // lies does not change the digest.
        fnv.Add(fs::relative(path, folder, ec).generic_string());
        std::ifstream in(path, std::ios::binary);
        // The last read of a file usually comes up short and fails, yet its bytes count: gcount()
        // is still above zero then, and zero on the read after it.
        char buffer[1 << 14];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) fnv.Add(buffer, static_cast<std::size_t>(in.gcount()));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.h));
    return hex;
}

ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);  // no end line: the run did not finish (read as cut short)
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    path_ = path;
    std::string text = "holeshot-replay " + std::to_string(ReplayHeader::kFormat) + "\n";
    text += "version " + EscapeToken(header.version) + "\n";
    text += "data " + EscapeToken(header.dataDigest) + "\n";
    text += "seed " + std::to_string(header.seed) + "\n";
    char clock[64];
    std::snprintf(clock, sizeof clock, "%.0f", header.wallStartMs);
    text += std::string("clock ") + clock + "\n";
    text += "display " + std::to_string(header.displayWidth) + " " + std::to_string(header.displayHeight) + "\n";
    for (const auto& arg : header.args) text += "arg " + EscapeToken(arg) + "\n";
    for (const auto& [key, value] : header.settings) text += SettingLine(key, value) + "\n";
    text += "begin\n";
    Write(text);
    // Puts the header on the disk before the first frame, so that even an early crash leaves a
    // readable start.
    std::fflush(file_);
    return true;
}

void ReplayWriter::Write(const std::string& text) {
    if (file_) std::fwrite(text.data(), 1, text.size(), file_);
}

void ReplayWriter::WriteIdle() {
    if (idle_ == 0) return;
    Write(IdleLine(idle_));
    idle_ = 0;
    if (file_) std::fflush(file_);
}

void ReplayWriter::AddFrame(const ReplayFrame& frame) {
    // The quiet frames before this one must go out first, or its changes would land too early.
    // After 5 quiet frames, a scroll of (0, 1) gives "n 5", "w 0 1", "n".
    if (!frame.empty()) {
        WriteIdle();
        Write(FrameLines(frame));
    }
    ++idle_;
    ++frames_;
    // A frame with changes goes out at once; a quiet stretch at least every kIdleFlush frames.
    if (!frame.empty() || idle_ >= kIdleFlush) WriteIdle();
}

void ReplayWriter::Finish() {
    if (!file_) return;
    WriteIdle();
    Write("end " + std::to_string(frames_) + "\n");
    std::fclose(file_);
    // Makes a second Finish do nothing and keeps the destructor from closing the file again.
    file_ = nullptr;
}

bool ReplayWriter::SaveCopy(const std::string& path, std::string& error) {
    if (!file_) {
        error = "no recording is running";
        return false;
    }
    // The recording is read back through its path, so what stdio still buffers has to reach the
    // file first.
    std::fflush(file_);
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Quiet frames still being counted are not in the file yet. After 130 of them the file holds
    // "n 60" twice, and the copy gains "n 10" and "end 130"; idle_ stays at 10 for the recording
    // itself.
    if (idle_ > 0) text += IdleLine(idle_);
    text += "end " + std::to_string(frames_) + "\n";
    // Written under another name and renamed when whole, so a failed write leaves whatever stood
    // at the path untouched. The inner block closes the stream before the rename.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            error = path + ": cannot be written";
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
