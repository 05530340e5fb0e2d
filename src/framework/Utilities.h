#pragma once
// Small operations used by the screen framework and open to the rest of the game: wall-clock
// time, camera and screen measures, easing curves, unified mouse and touch queries, list
// operations, a JSON-style text form of nested data, CSV splitting, a file search, an MD5 hex
// digest, scene-object operations and calls into the Android activity.
//
// Nothing here reports errors of its own: FindFile on a missing directory and
// CallExternalAndroid of an unknown method raise the platform's error to the caller.
#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/TypeName.h"
#include "platform/AndroidBridge.h"

namespace framework {

class Utilities {
public:
    // --- Measures ---------------------------------------------------------------------------
    // Milliseconds since 1970-01-01 00:00 UTC, with a fractional part (wall clock: pausing the
    // game does not stop it).
    static double SystemTimeInMilliseconds();
    // 2 × the main camera's orthographic size × its aspect (world units); 0 without a main
    // camera. The camera is read through platform::ViewQueries.
    static float WorldWidth(engine::Runtime& runtime);
    // 2 × the main camera's orthographic size (world units); 0 without a main camera.
    static float WorldHeight(engine::Runtime& runtime);
    // Screen width in pixels / 1080.
    static float XScale(const engine::Display& display) { return static_cast<float>(display.width) / 1080.0f; }
    // Screen height in pixels / 1920.
    static float YScale(const engine::Display& display) { return static_cast<float>(display.height) / 1920.0f; }

    // --- Curves and small maths -------------------------------------------------------------
    // 1 − (1 − t)³.
    static float EaseOut(float t) { const float u = 1.0f - t; return 1.0f - u * u * u; }
    // t³.
    static float EaseIn(float t) { return t * t * t; }
    // c + 32 for 'A'…'Z'; every other character, accented letters included, unchanged.
    static char CharToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    static char32_t CharToLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
    // The largest n ≥ 2, counting down from the smaller of a and b, that divides both; else 1.
    // Not Euclid's: GCD(0, 6) and GCD(-4, 8) are 1.
    static int GCD(int a, int b);

    // --- Pointer queries (mouse button 0, touch index 0) -------------------------------------
    // The first touch's screen position (pixels), or (0, 0) without a touch; the mouse is not
    // consulted.
    static glm::vec2 MousePosition(const engine::Input& input);
    // The left button went down this frame, or the first touch began this frame.
    static bool MouseDown(const engine::Input& input);
    // The left button went up this frame, or the first touch ended this frame (not cancelled).
    static bool MouseUp(const engine::Input& input);
    // The left button is not held and there is no touch.
    static bool MouseNone(const engine::Input& input);
    // The pointer is over a user-interface element (platform::ViewQueries; false unfilled).
    static bool IsPointerOverUserInterface(engine::Runtime& runtime);

    // --- Lists ------------------------------------------------------------------------------
    // A new list, with capacity for every item, holding func(item) in order.
    template <class TOut, class TIn, class F>
    static std::vector<TOut> Map(const std::vector<TIn>& list, F&& func) {
        std::vector<TOut> out;
        out.reserve(list.size());
        for (const TIn& item : list) out.push_back(func(item));
        return out;
    }
    // Removes, in place, every item for which func returns true, walking from the last to the
    // first.
    template <class T, class F>
    static void Filter(std::vector<T>& list, F&& func) {
        for (std::size_t i = list.size(); i-- > 0;)
            if (func(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    template <class T>
    static void SwapValue(T& a, T& b) { std::swap(a, b); }
    // Multiset equality by the items' own ==. Consumes both lists: each match is removed from
    // both, from the last item of list1 to the first; true leaves both empty, false leaves the
    // removals made up to the first item without a match.
    template <class T>
    static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
        if (list1.size() != list2.size()) return false;
        for (std::size_t i = list1.size(); i-- > 0;) {
            auto j = std::find(list2.begin(), list2.end(), list1[i]);
            if (j == list2.end()) return false;
            list1.erase(list1.begin() + static_cast<std::ptrdiff_t>(i));
            list2.erase(j);
        }
        return true;
    }
    // Writes the items' text forms, joined by ", ", to the log as one information line.
    template <class T>
    static void PrintList(engine::Log& log, const std::vector<T>& list) {
        std::string line;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) line += ", ";
            line += TextOf(list[i]);
        }
        log.Info(line);
    }
    // Makes `list` hold exactly `count` components: grows with copies of the template `source`
    // (each made a child of `parent`, keeping its local placement; its T is appended), shrinks
    // by destroying the last items' objects (at the end of the frame). A template without a T
    // is logged and the list stops growing. Returns `list`.
    template <class T>
    static std::vector<engine::Ref<T>>& SyncList(engine::Runtime& runtime, int count, const engine::TemplateRef& source,
                                                 engine::Transform* parent, std::vector<engine::Ref<T>>& list) {
        const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
        while (list.size() < wanted) {
            engine::SceneObject* copy = runtime.MakeCopy(source);
            if (!copy) return list;  // unknown template: MakeCopy logged it
            T* item = copy->GetComponent<T>();
            if (!item) {
                runtime.log().Error("[Utilities] SyncList: template \"" + source.name + "\" has no " +
                                    framework::TypeName(typeid(T)));
                runtime.DestroyNow(copy);
                return list;
            }
            copy->transform()->SetParent(parent, false);
            list.emplace_back(item);
        }
        while (list.size() > wanted) {
            if (T* item = list.back().get()) runtime.Destroy(item->object());
            list.pop_back();
        }
        return list;
    }

    // --- Scene objects ----------------------------------------------------------------------
    // The first CanvasT on `transform` or its ancestors, walking up; null if none.
    template <class CanvasT>
    static CanvasT* GetCanvas(engine::Transform* transform) {
        for (engine::Transform* t = transform; t; t = t->parent())
            if (CanvasT* canvas = t->object()->GetComponent<CanvasT>()) return canvas;
        return nullptr;
    }
    // Sets the object's layer and, with applyToChildren, every descendant's, depth first.
    static void SetLayer(engine::SceneObject* object, int layer, bool applyToChildren);
    // Destroys every child's object (at the end of the frame), from the last child to the first.
    static void DestroyAllChildren(engine::Transform* parent);

    // --- Files and text ---------------------------------------------------------------------
    // `data` without whitespace: objects as {Q key Q : value, ...} in their key order, arrays as
    // [...], strings as Q text Q (inner quotes and backslashes unchanged), booleans as
    // true/false, numbers in their shortest form, null as null. Q is " or, with
    // addQuoteEscapes, \" (so the text fits inside a quoted string of another JSON text).
    static std::string ConvertToJsonString(const nlohmann::ordered_json& data, bool addQuoteEscapes);
    static std::string ConvertToJsonString(const nlohmann::json& data, bool addQuoteEscapes);
    // Cuts at every line feed, then each piece at every delimiter. No quoting, no trimming, no
    // dropping of empty pieces: a "\r" stays on a line's last field, a final line feed gives a
    // last row of one empty string.
    static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view fileContents, char delimiter);
    // The full path of the first file whose name without extension is exactly `fileName`: the
    // directory's own files first, then each subdirectory in turn (symbolic links to
    // directories are not followed). None when there is no such file; a missing directory
    // throws std::filesystem::filesystem_error.
    static std::optional<std::string> FindFile(const std::string& fileName, const std::string& directory);
    // MD5 (RFC 1321) of `input` as 32 lower-case hex digits. `input` is UTF-8; each character
    // outside ASCII is hashed as one "?".
    static std::string CalculateMD5Hash(std::string_view input);

    // --- Android ----------------------------------------------------------------------------
    // Calls the named method of the Android activity with `args`, unchanged (through
    // platform::AndroidBridge); an unknown method throws platform::AndroidBridgeError.
    static void CallExternalAndroid(engine::Runtime& runtime, std::string_view methodName,
                                    const platform::AndroidArgs& args = {});
    // The same, returning the method's result as T.
    template <class T>
    static T CallExternalAndroid(engine::Runtime& runtime, std::string_view methodName,
                                 const platform::AndroidArgs& args = {}) {
        return platform::AndroidBridge::Of(runtime).Call<T>(methodName, args);
    }

private:
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
            return ec == std::errc() ? std::string(buffer, end) : std::string("?");
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

}  // namespace framework
