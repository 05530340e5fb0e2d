/*
 * Turns the JSON text of the achievements file into a list of counters and answers lookups on it.
 * Load reads the whole file and hands the text to Parse, which runs the list elements through
 * ReadCounter and keeps those that pass, in file order. Of and Use tie one catalog to a runtime.
 * Find and Entries hand out pointers into the catalog's own vector, so these hold only while that
 * catalog lives and its counters stay unchanged.
 */
#include "progress/AchievementCatalog.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeValue.h"

namespace progress {

namespace {

// One counter; false (and a log line naming the field) when it cannot be used.
bool ReadCounter(const nlohmann::json& e, const std::string& at, ProgressCounter& out, engine::Log& log) {
    // Returns false so that a failed check can log and leave ReadCounter in one statement; `out`
    // may then be half filled and must be dropped.
    auto bad = [&](const std::string& field, const std::string& why) {
        log.Error(at + (field.empty() ? "" : "." + field) + " " + why + "; the counter is left out");
        return false;
    };
    if (!e.is_object()) return bad("", "is not an object");
    struct Text {
        const char* field;
        std::string* into;
        bool required;
    };
    for (const Text& t : {Text{"key", &out.key, true}, Text{"name", &out.name, true}, Text{"title", &out.title, false},
                          Text{"how", &out.how, true}, Text{"first", &out.first, false}}) {
        if (!e.contains(t.field)) {
            if (t.required) return bad(t.field, "is missing");
            continue;
        }
        // A required text must not be empty, while an optional one may be: an empty "title" or
        // "first" passes here and is replaced by its fallback later.
        if (!e[t.field].is_string() || (t.required && e[t.field].get<std::string>().empty()))
            return bad(t.field, "must be a non-empty string");
        *t.into = e[t.field].get<std::string>();
    }
    if (out.key.find_first_of("\r\n") != std::string::npos || out.name.find_first_of("\r\n") != std::string::npos)
        return bad("name", "must be one line");
    if (out.title.empty()) out.title = out.name;
    if (!e.contains("thresholds") || !e["thresholds"].is_array() || e["thresholds"].empty())
        return bad("thresholds", "must be a non-empty list of whole numbers");
    // Starting from 0 makes the first threshold at least 1, and comparing with the previous one
    // makes the list strictly ascending: 5, 10, 10 fails at the second 10. The upper bound keeps
    // the value within int.
    int last = 0;
    for (const nlohmann::json& t : e["thresholds"]) {
        if (!t.is_number_integer() || t.get<long long>() <= last || t.get<long long>() > 1000000000LL)
            return bad("thresholds", "must ascend, whole numbers from 1");
        last = t.get<int>();
        out.thresholds.push_back(last);
    }
    return true;
}

}  // namespace

std::string ProgressCounter::AchievementName(int threshold) const { return std::to_string(threshold) + " " + name; }

std::string ProgressCounter::HowToEarn(int threshold) const {
    if (threshold == 1 && !first.empty()) return first;
    std::string text = how;
    // The search resumes where the number was put in, which is enough because digits cannot form a
    // new "{n}". For 10, "Sink {n} holes" becomes "Sink 10 holes".
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at))
        text.replace(at, 3, std::to_string(threshold));
    return text;
}

std::string AchievementCatalog::DefaultPath() { return engine::DataPath("achievements.json"); }

AchievementCatalog AchievementCatalog::Load(const std::string& path, engine::Log& log) {
    std::ifstream in(path);
    if (!in) {
        log.Error("[AchievementCatalog] " + path + " cannot be read; no achievement can be earned");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    AchievementCatalog c = Parse(text.str(), path, log);
    // Set even when Parse rejected the text, so an empty source here means that the file could not
    // be opened.
    c.source = path;
    return c;
}

AchievementCatalog AchievementCatalog::Parse(const std::string& text, const std::string& where, engine::Log& log) {
    AchievementCatalog c;
    const std::string at = "[AchievementCatalog] " + where;
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("counters") || !root["counters"].is_array()) {
        log.Error(at + ": not a JSON object with a list \"counters\"; no achievement can be earned");
        return c;
    }
    const nlohmann::json& list = root["counters"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        ProgressCounter counter;
        const std::string entry = at + ": counters[" + std::to_string(i) + "]";
        if (!ReadCounter(list[i], entry, counter, log)) continue;
        // The first counter with a key wins. Find returns the first match, so a second one could
        // not be reached by its key.
        if (c.Find(counter.key)) {
            log.Error(entry + ".key \"" + counter.key + "\" is used twice; the counter is left out");
            continue;
        }
        c.counters.push_back(std::move(counter));
    }
    return c;
}

const AchievementCatalog& AchievementCatalog::Of(engine::Runtime& runtime) {
    return engine::RuntimeValue<AchievementCatalog>::Of(runtime, [&] { return Load(DefaultPath(), runtime.log()); });
}

void AchievementCatalog::Use(engine::Runtime& runtime, AchievementCatalog catalog) {
    engine::RuntimeValue<AchievementCatalog>::Use(runtime, std::move(catalog));
}

const ProgressCounter* AchievementCatalog::Find(std::string_view key) const {
    for (const ProgressCounter& c : counters)
        if (c.key == key) return &c;
    return nullptr;
}

std::vector<AchievementCatalog::Entry> AchievementCatalog::Entries() const {
    std::vector<Entry> out;
    // Counters with thresholds {1, 10} and {5} give three entries: the first counter with 1 and
    // 10, then the second with 5.
    for (const ProgressCounter& c : counters)
        for (int t : c.thresholds) out.push_back({&c, t});
    return out;
}

}  // namespace progress
