/*
 * Records every AddActionProc call and every message-box text the plug-in produces into the
 * Registration that CurrentRegistration points at. It also turns lists of registrations into
 * line-based text and back. RecordAddAction forwards the host-convention call to
 * ixtestRecordAddAction, which copies the strings and typesHigh + 1 type bytes and drops the call
 * when no registration is set. Serialize writes one "R" line per registration, followed by "M" and
 * "A" lines with hex-encoded strings. Deserialize reads these back and throws on an unknown record
 * or on a record before the first "R".
 */
#include "plugin/FakeHost.h"

#include <sstream>
#include <stdexcept>

namespace ixtest {
namespace {

// Nothing a fake host could be handed is larger; guards against a wild highest index.
constexpr std::int32_t kMaxTypes = 64;

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "x"; // never empty, so fields stay separable
    for (unsigned char c : bytes) {
        // Each byte becomes two lowercase hex digits: "A" (0x41) becomes "x41".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& text)
{
    // A well-formed field is 'x' followed by an even number of digits, so its length is odd; "x"
    // alone decodes to the empty string.
    if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) throw std::runtime_error("bad hex field");
    std::string out;
    for (std::size_t i = 1; i < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace

Registration*& CurrentRegistration()
{
    // Null until a test points it at a Registration; the recorders check it before each write.
    static Registration* current = nullptr;
    return current;
}

extern "C" void ixtestRecordAddAction(std::int32_t id, const char* name, const char* hint, const std::uint8_t* types,
                                      std::int32_t typesHigh, std::int32_t count)
{
    AddActionCall call;
    call.id = id;
    // A null string is recorded as "<null>" so that it stays distinct from an empty one.
    call.name = name ? name : "<null>";
    call.hint = hint ? hint : "<null>";
    call.typesHigh = typesHigh;
    call.count = count;
    // Bytes are copied only when typesHigh is from 0 to 63; otherwise types stays empty while the
    // raw typesHigh is still recorded and compared.
    if (types && typesHigh >= 0 && typesHigh < kMaxTypes) call.types.assign(types, types + typesHigh + 1);
    if (CurrentRegistration()) CurrentRegistration()->calls.push_back(std::move(call));
}

void IX_HOSTCALL RecordAddAction(std::int32_t id, const char* name, const char* hint,
                                 IX_HOSTCALL_TAIL3(const std::uint8_t* types, std::int32_t typesHigh,
                                                   std::int32_t count))
{
    ixtestRecordAddAction(id, name, hint, types, typesHigh, count);
}

int RecordMessageBox(void*, const char* text, const char*, int, int)
{
    if (CurrentRegistration()) CurrentRegistration()->messages.push_back(text ? text : "<null>");
    // Every box is answered with 1, whatever its kind or buttons.
    return 1; // OK
}

std::string Serialize(const std::vector<Registration>& registrations)
{
    std::ostringstream out;
    for (const Registration& registration : registrations) {
        out << "R\n";
        // Messages are written before calls, so only the order within each list survives, not how
        // messages and calls were interleaved.
        for (const std::string& message : registration.messages) out << "M " << Hex(message) << '\n';
        for (const AddActionCall& call : registration.calls) {
            out << "A " << call.id << ' ' << Hex(call.name) << ' ' << Hex(call.hint) << ' '
                << Hex(std::string(call.types.begin(), call.types.end())) << ' ' << call.typesHigh << ' ' << call.count
                << '\n';
        }
    }
    return out.str();
}

std::vector<Registration> Deserialize(const std::string& text)
{
    std::vector<Registration> registrations;
    std::istringstream in(text);
    std::string kind;
    // Tokens are separated by whitespace; hex fields contain no spaces, so each string is read as
    // one token.
    while (in >> kind) {
        if (kind == "R") {
            registrations.emplace_back();
            continue;
        }
        if (registrations.empty()) throw std::runtime_error("record before registration");
        std::string field;
        if (kind == "M") {
            in >> field;
            registrations.back().messages.push_back(Unhex(field));
        } else if (kind == "A") {
            AddActionCall call;
            std::string name, hint, types;
            in >> call.id >> name >> hint >> types >> call.typesHigh >> call.count;
            call.name = Unhex(name);
            call.hint = Unhex(hint);
            const std::string typeBytes = Unhex(types);
            call.types.assign(typeBytes.begin(), typeBytes.end());
            registrations.back().calls.push_back(std::move(call));
        } else {
            throw std::runtime_error("unknown record " + kind);
        }
    }
    return registrations;
}

} // namespace ixtest
