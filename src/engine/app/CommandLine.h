#pragma once
// A small command-line parser: options are declared with their help text and what they set;
// unknown options and bad values give a clear message.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Reads a window size written "WxH", each side 64 to 16384 pixels; false when it is not one.
bool ParseWindowSize(const std::string& text, int& width, int& height);

class CommandLine {
public:
    explicit CommandLine(std::string program) : program_(std::move(program)) {}

    // An option without a value ("--headless").
    void Flag(std::string name, std::string help, std::function<void()> apply);
    void Flag(std::string name, std::string help, bool& target);
    // An option with a value ("--seed N"); `apply` returns an error text, empty when fine.
    void Value(std::string name, std::string valueName, std::string help,
               std::function<std::string(const std::string&)> apply);
    void Int(std::string name, std::string valueName, std::string help, long long& target, long long min,
             long long max);
    void Int(std::string name, std::string valueName, std::string help, int& target, int min, int max);
    // A finite number within [min, max].
    void Float(std::string name, std::string valueName, std::string help, double& target, double min, double max);
    void String(std::string name, std::string valueName, std::string help, std::string& target);
    // Accepts one of `choices` (exactly as written).
    void Choice(std::string name, std::string help, std::vector<std::string> choices, std::string& target);

    // Each of `options` is refused unless `required` is given too ("--mode needs --race").
    void Requires(std::vector<std::string> options, std::string required);
    // `shortName` ("-h") stands for the declared option `name` ("--help").
    void Alias(std::string shortName, std::string name);

    // Applies the options in order; false and `error` set at the first bad one.
    bool Parse(const std::vector<std::string>& args, std::string& error) const;
    // Whether the last Parse met the option `name` (by its name or its alias).
    bool Given(const std::string& name) const { return given_.count(name) > 0; }
    std::string Help() const;

private:
    struct Option {
        std::string name, valueName, help;
        std::function<std::string(const std::string&)> apply;  // valueName empty: flag
        std::string alias;                                      // a short name ("-h"), or empty
    };
    std::string program_;
    std::vector<Option> options_;
    std::vector<std::pair<std::string, std::string>> requires_;  // option, the option it needs
    mutable std::set<std::string> given_;
};

}  // namespace engine
