/*
 * Turns a MonkeyAction into a report phrase, and to and from one tab-separated line. Encode writes
 * the kind's name, nine numbers and three texts; the texts are written as hex so no tab or line
 * end inside them can split a field. Decode reverses this strictly: it rejects any line that does
 * not have exactly thirteen fields, has an unknown kind name, a number with any stray character,
 * or hex that does not round-trip.
 */
#include "monkey/MonkeyAction.h"

#include <QByteArray>
#include <QKeySequence>

#include <array>
#include <charconv>
#include <sstream>
#include <vector>

namespace {

// fx and fy are thousandths, so dividing by 10 gives a percentage; to_string prints six decimals
// and substr(0, 4) truncates them. For example, 505 becomes "50.5", 5 becomes "0.50" and 1000
// becomes "100.".
std::string At(const MonkeyAction& a) {
    return a.target + (a.label.empty() ? "" : " \"" + a.label + "\"") + " at (" + std::to_string(a.fx / 10.0).substr(0, 4) + "%, " +
           std::to_string(a.fy / 10.0).substr(0, 4) + "%)";
}

std::string By(const MonkeyAction& a) {
    return " by (" + std::to_string(a.dx) + ", " + std::to_string(a.dy) + ") in " + std::to_string(a.steps) +
           " moves";
}

// The array is indexed by the Kind value, so its order must follow the enum; the static_assert
// checks only the count, through Type being last.
constexpr std::array<const char*, 12> kKindNames = {"click",       "quick-click", "right-click", "double-click",
                                                   "drag",        "wheel",       "click-object", "drag-object",
                                                   "choose-item", "key",         "close-box",    "type"};
static_assert(kKindNames.size() == MonkeyAction::Type + 1, "a name for each kind");

// Text that holds no tab or line end.
std::string Hex(const std::string& s) { return QByteArray::fromStdString(s).toHex().toStdString(); }

// The whole field must parse, so "12x" and "" both fail; from_chars also rejects a leading '+' or
// spaces, and a minus sign for the unsigned salt.
bool Number(const std::string& field, auto& out) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    return ec == std::errc() && end == field.data() + field.size();
}

} // namespace

std::string Encode(const MonkeyAction& a) {
    std::ostringstream out;
    out << kKindNames[static_cast<size_t>(a.kind)] << '\t' << a.fx << '\t' << a.fy << '\t' << a.dx << '\t' << a.dy
        << '\t' << a.steps << '\t' << a.object << '\t' << a.key << '\t' << a.mods << '\t' << a.salt << '\t'
        << Hex(a.text) << '\t' << Hex(a.target) << '\t' << Hex(a.label);
    return out.str();
}

std::optional<MonkeyAction> Decode(const std::string& line) {
    std::vector<std::string> fields;
    // A line with n tabs gives n + 1 fields; an empty line gives one empty field and is rejected
    // below.
    for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    if (fields.size() != 13) return std::nullopt;
    MonkeyAction a;
    size_t kind = 0;
    while (kind < kKindNames.size() && fields[0] != kKindNames[kind]) ++kind;
    if (kind == kKindNames.size()) return std::nullopt;
    a.kind = static_cast<MonkeyAction::Kind>(kind);
    // The fields are read in the order Encode wrote them.
    if (!Number(fields[1], a.fx) || !Number(fields[2], a.fy) || !Number(fields[3], a.dx) || !Number(fields[4], a.dy) ||
        !Number(fields[5], a.steps) || !Number(fields[6], a.object) || !Number(fields[7], a.key) ||
        !Number(fields[8], a.mods) || !Number(fields[9], a.salt))
        return std::nullopt;
    std::string* texts[] = {&a.text, &a.target, &a.label};
    for (size_t i = 0; i < 3; ++i) {
        const QByteArray hex = QByteArray::fromStdString(fields[10 + i]);
        const auto decoded = QByteArray::fromHex(hex);
        // Qt's fromHex skips invalid characters, so the decoded bytes are encoded again and
        // compared with the lower-cased input: odd lengths and non-hex characters fail, while
        // upper-case hex passes.
        if (decoded.toHex() != hex.toLower()) return std::nullopt;
        *texts[i] = decoded.toStdString();
    }
    return a;
}

std::string Describe(const MonkeyAction& a) {
    switch (a.kind) {
    case MonkeyAction::Click: return "click " + At(a);
    case MonkeyAction::QuickClick: return "quick click " + At(a);
    case MonkeyAction::RightClick: return "right click " + At(a);
    case MonkeyAction::DoubleClick: return "double click " + At(a);
    case MonkeyAction::Drag: return "drag " + At(a) + By(a);
    case MonkeyAction::Wheel:
        // A positive dy reads "up", and Ctrl is named only when that modifier is held.
        return std::string(a.mods & Qt::ControlModifier ? "Ctrl+" : "") + "wheel " + (a.dy > 0 ? "up" : "down") +
               " over " + At(a);
    case MonkeyAction::ClickObject: return "click the middle of canvas object " + std::to_string(a.object);
    case MonkeyAction::DragObject: return "drag canvas object " + std::to_string(a.object) + By(a);
    case MonkeyAction::ChooseItem: return "choose item " + std::to_string(a.object) + " in the list " + a.target;
    case MonkeyAction::Key:
        // Key and modifiers are combined into one QKeySequence so the phrase reads like "Ctrl+Z".
        return "key " + QKeySequence(a.key | a.mods).toString().toStdString() + " where the keyboard is";
    case MonkeyAction::CloseBox: return "close box of " + a.target;
    case MonkeyAction::Type: return "type \"" + a.text + "\" where the keyboard is";
    }
    // Reached only for a kind value outside the enum.
    return "?";
}
