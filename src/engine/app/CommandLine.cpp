/*
 * Turns command-line arguments into settings through a table of declared options, each holding a
 * callback that checks the text and stores it. The typed declarations all go through Value, or
 * through Flag for options without a value. Parse looks up each argument, runs its callback and
 * then checks which options need others. Callbacks keep references to their targets, so those
 * variables must live as long as parsing can happen. An empty error text means success throughout.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "1280x720" gives 3, while "1280x720p" fills `extra`
    // as well and gives 4, so trailing text is refused. The outputs stay untouched on failure.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

void CommandLine::Flag(std::string name, std::string help, std::function<void()> apply) {
    // The empty value name is what marks a flag for Parse and Help.
    options_.push_back({std::move(name), "", std::move(help), [apply](const std::string&) {
                            apply();
                            return std::string();
                        }});
}

void CommandLine::Flag(std::string name, std::string help, bool& target) {
    Flag(std::move(name), std::move(help), [&target] { target = true; });
}

void CommandLine::Value(std::string name, std::string valueName, std::string help,
                        std::function<std::string(const std::string&)> apply) {
    options_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply)});
}

namespace {
// Parses a whole number within [min, max] into `target`; an error text otherwise.
template <class T>
std::function<std::string(const std::string&)> WholeNumber(T& target, T min, T max) {
    return [&target, min, max](const std::string& v) {
        T x = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
        // from_chars stops at the first character it can't use, so "12x" leaves `p` short of the
        // end and is refused. A number too large for T fails here too, through `ec`.
        if (ec != std::errc() || p != v.data() + v.size()) return "expects a whole number, not \"" + v + "\"";
        if (x < min || x > max)
            return "expects a number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " + v;
        target = x;
        return std::string();
    };
}
}  // namespace

void CommandLine::Int(std::string name, std::string valueName, std::string help, long long& target,
                      long long min, long long max) {
    Value(std::move(name), std::move(valueName), std::move(help), WholeNumber(target, min, max));
}

void CommandLine::Int(std::string name, std::string valueName, std::string help, int& target, int min, int max) {
    Value(std::move(name), std::move(valueName), std::move(help), WholeNumber(target, min, max));
}

void CommandLine::Float(std::string name, std::string valueName, std::string help, double& target, double min,
                        double max) {
    Value(std::move(name), std::move(valueName), std::move(help), [&target, min, max](const std::string& v) {
        char* end = nullptr;
        const double x = std::strtod(v.c_str(), &end);
        // An empty text needs its own test because strtod would leave `end` on the terminator, as
        // it does after a full parse. isfinite refuses "inf", "nan" and overflows such as 1e999,
        // which strtod accepts.
        if (v.empty() || *end != '\0' || !std::isfinite(x)) return "expects a number, not \"" + v + "\"";
        if (!(x >= min && x <= max)) {
            std::ostringstream s;
            s << "expects a number from " << min << " to " << max << ", not " << v;
            return s.str();
        }
        target = x;
        return std::string();
    });
}

void CommandLine::String(std::string name, std::string valueName, std::string help, std::string& target) {
    Value(std::move(name), std::move(valueName), std::move(help), [&target](const std::string& v) {
        if (v.empty()) return std::string("expects a value");
        target = v;
        return std::string();
    });
}

void CommandLine::Choice(std::string name, std::string help, std::vector<std::string> choices, std::string& target) {
    std::string valueName;
    // Joins the choices for both the help and the error, so {"low", "high"} becomes "low|high". At
    // least one choice must be non-empty, or Parse would take the option for a flag.
    for (const auto& c : choices) valueName += (valueName.empty() ? "" : "|") + c;
    Value(std::move(name), valueName, std::move(help), [&target, choices, valueName](const std::string& v) {
        for (const auto& c : choices)
            if (c == v) {
                target = v;
                return std::string();
            }
        return "expects one of " + valueName + ", not \"" + v + "\"";
    });
}

void CommandLine::Requires(std::vector<std::string> options, std::string required) {
    for (auto& o : options) requires_.emplace_back(std::move(o), required);
}

void CommandLine::Alias(std::string shortName, std::string name) {
    // Only finds options declared before this call; an unknown name changes nothing. An option has
    // one alias, and a later one replaces it.
    for (auto& o : options_)
        if (o.name == name) o.alias = std::move(shortName);
}

// Options are applied as they are met, so after a failure the targets of the earlier ones are
// already changed.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) const {
    std::set<std::string>& given = given_;
    given.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, at the first '=': "--name=a=b" gives the
        // value "a=b". "--name=" counts as an inline empty value and doesn't take the next
        // argument.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* opt = nullptr;
        for (const auto& o : options_)
            if (o.name == arg || (!o.alias.empty() && o.alias == arg)) opt = &o;
        if (!opt) {
            error = "unknown option \"" + args[i] + "\" (see " + program_ + " --help)";
            return false;
        }
        if (opt->valueName.empty()) {
            if (inlineValue) {
                error = opt->name + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = opt->name + " needs a value: " + opt->name + " " + opt->valueName;
                return false;
            }
            // The next argument is taken whatever it looks like, which lets negative numbers such
            // as "-1" through.
            value = args[++i];
        }
        if (std::string e = opt->apply(value); !e.empty()) {
            error = opt->name + " " + e;
            return false;
        }
        // Records the full name even when the alias was typed, so Given and the check below need
        // only one spelling.
        given.insert(opt->name);
    }
    // Checked after all arguments, so the required option may come before or after the one that
    // needs it.
    for (const auto& [option, required] : requires_)
        if (given.count(option) && !given.count(required)) {
            error = option + " needs " + required;
            return false;
        }
    return true;
}

std::string CommandLine::Help() const {
    std::ostringstream out;
    out << "usage: " << program_ << " [options]\n\noptions:\n";
    for (const auto& o : options_) {
        std::string left = "  " + (o.alias.empty() ? "" : o.alias + ", ") + o.name +
                           (o.valueName.empty() ? "" : " " + o.valueName);
        out << left;
        // Help texts start at column 30: "  -h, --help" is 12 characters and gets 18 spaces. A
        // left part of 30 or more puts its help on the next line.
        if (left.size() < 30) out << std::string(30 - left.size(), ' ');
        else out << "\n" << std::string(30, ' ');
        out << o.help << "\n";
    }
    return out.str();
}

}  // namespace engine
