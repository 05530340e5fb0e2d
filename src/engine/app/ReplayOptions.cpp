/*
 * Decides what passes between a command line and a replay file. Recording strips the options that
 * do not belong to the run and takes a snapshot of the settings. Replaying checks the command line
 * against a list of allowed options, then the file's version, data digest and options, and
 * rebuilds a settings store from the snapshot. The checks answer with text, where an empty string
 * means accepted.
 */
#include "engine/app/ReplayOptions.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {

namespace {

// An option and whether the argument after it belongs to it, so that both are dropped together.
struct Left {
    const char* name;
    bool value;  // takes a value
};
// Where the run writes, shows or reads its input from: not part of the run itself.
constexpr Left kLeftOut[] = {{"--record", true},  {"--replay", true},     {"--report", true},
                             {"--screenshot", true}, {"--data-dir", true}, {"--headless", false},
                             {"--input-script", true}, {"--size", true},   {"--fullscreen", false},
                             {"--seed", true},    {"--data", true},       {"--verbose", false},
                             {"--quiet", false},  {"--resolution", true}};
// What a replay file's options may not hold: the above, and what prints instead of running.
bool RefusedInFile(const std::string& arg) {
    // The rfind from position 0 is a prefix test: it matches any option that starts with --list-.
    if (arg == "--help" || arg == "--version" || arg.rfind("--list-", 0) == 0) return true;
    return std::any_of(std::begin(kLeftOut), std::end(kLeftOut), [&](const Left& l) { return arg == l.name; });
}

}  // namespace

// Copies what is not in kLeftOut, in order: "--seed 7 --laps 3" becomes "--laps 3". An option new
// to the program is therefore recorded unless it is added to that table.
std::vector<std::string> RecordedArgs(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto left = std::find_if(std::begin(kLeftOut), std::end(kLeftOut),
                                       [&](const Left& l) { return args[i] == l.name; });
        if (left == std::end(kLeftOut)) kept.push_back(args[i]);
        else if (left->value) ++i;
    }
    return kept;
}

std::string OptionRefusedWithReplay(const std::vector<std::string>& args) {
    static const char* const kAllowed[] = {"--replay", "--headless", "--report", "--screenshot", "--size",
                                           "--fullscreen", "--data-dir", "--data", "--verbose", "--quiet",
                                           "--resolution"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Words without leading dashes are passed over here; they are not judged as options.
        if (args[i].rfind("--", 0) != 0) continue;
        const bool allowed =
            std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const char* a) { return args[i] == a; });
        if (!allowed) return args[i];
        // An allowed option that takes no value must be named here too, or the argument after it
        // would be skipped unchecked.
        const bool flag = args[i] == "--headless" || args[i] == "--fullscreen" || args[i] == "--verbose" ||
                          args[i] == "--quiet";
        if (!flag) ++i;  // its value
    }
    return {};
}

std::string ReplayRefusal(const ReplayRun& run, const std::string& version, const std::string& dataDigest) {
    const ReplayHeader& h = run.header;
    // The first mismatch decides the message: version, then data, then options.
    if (h.version != version)
        return "recorded by holeshot " + h.version + ", this is holeshot " + version + ": it would not play the same";
    if (h.dataDigest != dataDigest)
        return "recorded with other data files (digest " + h.dataDigest + ", these are " + dataDigest +
               "): it would not play the same";
    // Checked although RecordedArgs strips the kLeftOut names, since that function lets --help,
    // --version and --list- options through.
    for (const auto& arg : h.args)
        if (RefusedInFile(arg)) return "its options hold " + arg + ", which a replay does not take";
    return {};
}

std::vector<std::pair<std::string, SettingValue>> SettingsSnapshot(const SettingsStore& store) {
    std::vector<std::pair<std::string, SettingValue>> out;
    for (const auto& key : store.Keys())
        if (auto value = store.ValueOf(key)) out.emplace_back(key, std::move(*value));
    return out;
}

std::unique_ptr<SettingsStore> SettingsFrom(const std::vector<std::pair<std::string, SettingValue>>& settings) {
    auto store = std::make_unique<SettingsStore>();
    for (const auto& [key, value] : settings) {
        // The last branch takes whatever is neither int nor float as a string, and std::get throws
        // if it is not one, so a new value type needs its own branch.
        if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
        else store->SetString(key, std::get<std::string>(value));
    }
    return store;
}

}  // namespace engine
