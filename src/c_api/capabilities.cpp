// The capability questions, one C function each, generated from the same
// table as the C++ ones; and the questions asked by name.

#include <cstring>
#include <vector>

#include "c_api/handles.h"
#include "c_api/text_out.h"
#include "tarnlink/TarnHWCapsQueries.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::HWCaps::CmdParamConditionList;

namespace {
// Prefixes of failure messages; the name of the question, as the caller gave it, is appended to
// each.
constexpr char kNoAnswer[] = "the capability has no value: ";
constexpr char kUnknownQuestion[] = "no capability question of this name and kind: ";
// A text answer is read into a buffer that grows until the answer fits: the
// C++ questions tell no length. No value the capability files hold is near
// the largest size.
constexpr std::size_t kFirstTextCapacity = 256;
// Sizes double from the first and the largest is still tried, so a text is read with at most nine
// buffers: 256, 512, and so on up to 65536.
constexpr std::size_t kLargestTextCapacity = 65536;

using BooleanQuestion = bool (*)(CmdParamConditionList*, std::int32_t);
using IntegerQuestion = bool (*)(std::int32_t*, CmdParamConditionList*, std::int32_t);
using StringQuestion = bool (*)(char*, std::size_t, CmdParamConditionList*, std::int32_t);

// A false answer from the C++ question simply becomes 0 with no message, while an exception
// becomes 0 with the message set.
int AskBoolean(BooleanQuestion question, const tl_conditions* conditions, std::int32_t conduitId)
{
    return GuardedTruth([&] { return question(ConditionsOf(conditions), conduitId); });
}

// A false answer is turned into a failure naming the question, so 1 is answered only when the C++
// call reported a value.
int AskInteger(IntegerQuestion question, const char* name, std::int32_t* value, const tl_conditions* conditions,
               std::int32_t conduitId)
{
    return GuardedTruth([&] {
        if (!question(NotNull(value, "value"), ConditionsOf(conditions), conduitId)) {
            Fail(std::string(kNoAnswer) + name);
        }
        return true;
    });
}

// Each pass asks again with a fresh zeroed buffer twice as large. An answer counts only if its
// text plus terminator is strictly shorter than the buffer, since a text that fills it may have
// been cut short. For example, a 300-character answer is refused at 256 and accepted at 512 (301 <
// 512). If 65536 is still not enough, or the question keeps answering false, the call fails naming
// the question.
int AskString(StringQuestion question, const char* name, char* buffer, std::size_t capacity, std::size_t* length,
              const tl_conditions* conditions, std::int32_t conduitId)
{
    return GuardedTruth([&] {
        for (std::size_t size = kFirstTextCapacity; size <= kLargestTextCapacity; size *= 2) {
            std::vector<char> answer(size, '\0');
            if (question(answer.data(), answer.size(), ConditionsOf(conditions), conduitId) &&
                std::strlen(answer.data()) + 1 < answer.size()) {
                return CopyTextOut(answer.data(), buffer, capacity, length);
            }
        }
        Fail(std::string(kNoAnswer) + name);
    });
}

// One question of the table, by its function name and its property key.
struct Question {
    // function and key are two names for the same question, and FindQuestion accepts either.
    const char* function;
    const char* key;
    // The Entry overload chosen by the pointer's type sets exactly one of these three and leaves
    // the other two null, which marks the question's kind.
    BooleanQuestion boolean;
    IntegerQuestion integer;
    StringQuestion text;
};

Question Entry(const char* function, const char* key, BooleanQuestion question)
{
    return {function, key, question, nullptr, nullptr};
}
Question Entry(const char* function, const char* key, IntegerQuestion question)
{
    return {function, key, nullptr, question, nullptr};
}
Question Entry(const char* function, const char* key, StringQuestion question)
{
    return {function, key, nullptr, nullptr, question};
}

// The table header expands, inside the braced list, to one Entry per row, each followed by a
// comma. The vector is built on the first call and shared after that.
const std::vector<Question>& Questions()
{
#define TARNLINK_HWCAPS_FUNCTION(name, key, kind) Entry(#name, key, &TarnLink::HWCaps::name),
    static const std::vector<Question> questions{
#include "tarnlink/TarnHWCapsTable.h"
    };
#undef TARNLINK_HWCAPS_FUNCTION
    return questions;
}

// The question called name (function name or key) of the kind member selects.
template <class Pointer>
Pointer FindQuestion(const char* name, Pointer Question::*kind)
{
    // A null name fails before any search.
    NotNull(name, "name");
    // Rows are searched in table order and the first match wins. A row of another kind is skipped
    // even when its name matches, so asking for an integer by a boolean question's name ends in
    // the unknown-question failure.
    for (const Question& question : Questions()) {
        if (question.*kind != nullptr &&
            (std::strcmp(question.function, name) == 0 || std::strcmp(question.key, name) == 0)) {
            return question.*kind;
        }
    }
    Fail(std::string(kUnknownQuestion) + name);
}
} // namespace

extern "C" {

#define TL_CAPS_BODY_Boolean(name) return AskBoolean(&TarnLink::HWCaps::name, conditions, conduit_id);
#define TL_CAPS_BODY_Integer(name) return AskInteger(&TarnLink::HWCaps::name, #name, value, conditions, conduit_id);
#define TL_CAPS_BODY_String(name) \
    return AskString(&TarnLink::HWCaps::name, #name, buffer, capacity, length, conditions, conduit_id);
// Each table row becomes one exported C function. The TL_CAPS_SIGNATURE_ macro of the row's kind
// gives the parameter names that the bodies above use, and the body forwards them with the
// function's own name for messages.
#define TARNLINK_HWCAPS_FUNCTION(name, key, kind) \
    TL_CAPS_SIGNATURE_##kind(name) { TL_CAPS_BODY_##kind(name) }
#include "tarnlink/TarnHWCapsTable.h"
#undef TARNLINK_HWCAPS_FUNCTION
#undef TL_CAPS_BODY_Boolean
#undef TL_CAPS_BODY_Integer
#undef TL_CAPS_BODY_String

// FindQuestion runs before AskBoolean is entered, so an unknown name fails the whole call. A known
// question that answers false still succeeds, with 0 stored in answer.
int tl_caps_ask_boolean(const char* name, int* answer, const tl_conditions* conditions, int32_t conduit_id)
{
    return GuardedTruth([&] {
        NotNull(answer, "answer");
        *answer = AskBoolean(FindQuestion(name, &Question::boolean), conditions, conduit_id);
        return true;
    });
}

// The name quoted in a no-value message is the caller's own, which may be the key rather than the
// function name.
int tl_caps_ask_integer(const char* name, int32_t* value, const tl_conditions* conditions, int32_t conduit_id)
{
    return Guarded(
        0, [&] { return AskInteger(FindQuestion(name, &Question::integer), name, value, conditions, conduit_id); });
}

// Only questions of the string kind are found here, and they are read with the same growing buffer
// as the generated string functions.
int tl_caps_ask_string(const char* name, char* buffer, size_t capacity, size_t* length, const tl_conditions* conditions,
                       int32_t conduit_id)
{
    return Guarded(0, [&] {
        return AskString(FindQuestion(name, &Question::text), name, buffer, capacity, length, conditions, conduit_id);
    });
}

} // extern "C"
