#pragma once
// The selectable characters as data: name, price, free flag, model shape and colours, read
// from data/characters.json once per runtime. Each character's model is the template named
// TemplateName(name); the scene that registers the models reads the shapes and colours from
// here, and the shot game reads the chosen character's colour (CurrentCharacterColor).
//
// A missing or unreadable file, or a bad entry, is logged with the file and the field; bad
// entries are left out, and without any good entry the catalog holds one free character so
// the game goes on.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"

namespace progress {

struct CharacterDefinition {
    std::string name;          // as shown; upper-cased it keys the unlock flag
    int price = 0;             // coins
    bool isFree = false;
    std::string shape = "ball";  // which model the scene builds
    engine::Color color = engine::Color::White();   // main colour (the ball wears it)
    engine::Color accent = engine::Color::White();  // second colour of the model
};

class CharacterCatalog {
public:
    std::vector<CharacterDefinition> characters;
    std::string source;  // the file read, "" for the built-in fallback

    // characters.json in the data folder (engine/base/DataFolder.h).
    static std::string DefaultPath();
    static CharacterCatalog Load(const std::string& path, engine::Log& log);
    // Reads the JSON text; `where` names it in log lines.
    static CharacterCatalog Parse(const std::string& text, const std::string& where, engine::Log& log);
    // The runtime's catalog: the default file, read on first use.
    static const CharacterCatalog& Of(engine::Runtime& runtime);
    // Replaces the runtime's catalog (tests).
    static void Use(engine::Runtime& runtime, CharacterCatalog catalog);

    // "Character_" + name.
    static std::string TemplateName(const CharacterDefinition& character);
    // The characters' templates in order, for CharacterManager::characters.
    std::vector<engine::TemplateRef> Templates() const;
};

// The main colour of the character chosen in the stored settings (its index clamped to the
// catalog); white when the catalog is empty.
engine::Color CurrentCharacterColor(engine::Runtime& runtime);

}  // namespace progress
