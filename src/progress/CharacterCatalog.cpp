/*
 * Builds the list of selectable characters from JSON and gives other code their templates and the
 * chosen one's colour. Load reads the file and Parse checks it entry by entry through ReadEntry;
 * if the file, the root or all entries are unusable, Fallback supplies a single free character. Of
 * and Use tie one catalog to a runtime. The order of the list matters, because the player's choice
 * is stored as an index into it.
 */
#include "progress/CharacterCatalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/core/RuntimeValue.h"
#include "progress/CharacterManager.h"

namespace progress {

namespace {

// Must change case exactly as Character::OnCreate does, since that result is the settings key of
// the unlock flag. The unsigned char parameter matters: toupper is undefined for negative char
// values.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

CharacterCatalog Fallback() {
    CharacterCatalog c;
    CharacterDefinition d;
    d.name = "Rollo";
    // Free, so that Character::IsUnlocked accepts it without a stored flag and the player has
    // something to select.
    d.isFree = true;
    d.color = engine::Color::Hex(0xF4A259FF);
    c.characters.push_back(d);
    return c;
}

// One entry; false (and a log line naming the field) when it cannot be used.
bool ReadEntry(const nlohmann::json& e, const std::string& at, CharacterDefinition& out, engine::Log& log) {
    // Returns false so that a failed check can log and leave ReadEntry in one statement; the
    // half-filled `out` is then dropped by Parse.
    auto bad = [&](const std::string& field, const std::string& why) {
        log.Error(at + "." + field + " " + why + "; the character is left out");
        return false;
    };
    if (!e.is_object()) return bad("", "is not an object");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
        return bad("name", "must be a non-empty string");
    out.name = e["name"].get<std::string>();
    // Fields other than the name may be absent and then keep the defaults of CharacterDefinition.
    // One that is present but wrong rejects the whole entry. The price limit keeps the value
    // within int.
    if (e.contains("price")) {
        if (!e["price"].is_number_integer() || e["price"].get<long long>() < 0 ||
            e["price"].get<long long>() > 1000000000LL)
            return bad("price", "must be a whole number of coins from 0");
        out.price = e["price"].get<int>();
    }
    if (e.contains("free")) {
        if (!e["free"].is_boolean()) return bad("free", "must be true or false");
        out.isFree = e["free"].get<bool>();
    }
    if (e.contains("shape")) {
        if (!e["shape"].is_string()) return bad("shape", "must be a string");
        out.shape = e["shape"].get<std::string>();
    }
    // The pairs hold pointers into `out`, so one loop body checks both colours and parses them
    // straight into place.
    for (auto [field, target] : {std::pair{"color", &out.color}, std::pair{"accent", &out.accent}}) {
        if (!e.contains(field)) continue;
        if (!e[field].is_string() || !engine::Color::Parse(e[field].get<std::string>(), *target))
            return bad(field, "must be a colour such as \"#F4A259\"");
    }
    return true;
}

}  // namespace

std::string CharacterCatalog::DefaultPath() { return engine::DataPath("characters.json"); }

CharacterCatalog CharacterCatalog::Load(const std::string& path, engine::Log& log) {
    std::ifstream in(path);
    if (!in) {
        log.Error("[CharacterCatalog] " + path + " cannot be read; only one free character is offered");
        return Fallback();
    }
    std::stringstream text;
    text << in.rdbuf();
    CharacterCatalog c = Parse(text.str(), path, log);
    if (!c.characters.empty() && c.source.empty()) c.source = path;
    return c;
}

CharacterCatalog CharacterCatalog::Parse(const std::string& text, const std::string& where, engine::Log& log) {
    const std::string at = "[CharacterCatalog] " + where + ": ";
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into the fallback.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("characters") || !root["characters"].is_array()) {
        log.Error(at + "expects an object with an array \"characters\"; only one free character is offered");
        return Fallback();
    }
    CharacterCatalog c;
    std::vector<std::string> keys;
    const auto& list = root["characters"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        CharacterDefinition d;
        const std::string entry = at + "characters[" + std::to_string(i) + "]";
        if (!ReadEntry(list[i], entry, d, log)) continue;
        // The unlock flag is keyed by the upper-cased name: two names that differ only in
        // case would share one flag.
        const std::string key = Upper(d.name);
        // "Rollo" and "ROLLO" both give the key "ROLLO", so the later one is dropped.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            log.Error(entry + ".name \"" + d.name + "\" repeats an earlier name; the character is left out");
            continue;
        }
        // Recorded only for accepted entries: one rejected for a bad price does not reserve its
        // name, and a later entry may use it.
        keys.push_back(key);
        c.characters.push_back(std::move(d));
    }
    // Reached for an empty array as well as for one whose entries were all rejected.
    if (c.characters.empty()) {
        log.Error(at + "holds no usable character; only one free character is offered");
        return Fallback();
    }
    c.source = where;
    return c;
}

const CharacterCatalog& CharacterCatalog::Of(engine::Runtime& runtime) {
    return engine::RuntimeValue<CharacterCatalog>::Of(runtime, [&] { return Load(DefaultPath(), runtime.log()); });
}

void CharacterCatalog::Use(engine::Runtime& runtime, CharacterCatalog catalog) {
    engine::RuntimeValue<CharacterCatalog>::Use(runtime, std::move(catalog));
}

std::string CharacterCatalog::TemplateName(const CharacterDefinition& character) { return "Character_" + character.name; }

std::vector<engine::TemplateRef> CharacterCatalog::Templates() const {
    std::vector<engine::TemplateRef> out;
    out.reserve(characters.size());
    // Keeps the catalog's order, so an index into this list and an index into `characters` mean
    // the same character.
    for (const auto& c : characters) out.push_back({TemplateName(c)});
    return out;
}

engine::Color CurrentCharacterColor(engine::Runtime& runtime) {
    const auto& list = CharacterCatalog::Of(runtime).characters;
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower bound,
    // which std::clamp does not allow.
    if (list.empty()) return engine::Color::White();
    const int stored = runtime.settings().GetInt(CharacterManager::CURRENT_CHARACTER_KEY, 0);
    const int last = static_cast<int>(list.size()) - 1;
    // The stored index may come from a longer list. With three characters, a stored 7 gives index
    // 2 and a stored -1 gives index 0.
    return list[static_cast<std::size_t>(std::clamp(stored, 0, last))].color;
}

}  // namespace progress
