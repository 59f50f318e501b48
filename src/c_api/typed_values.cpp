// The command's integer parameters of each width and signedness: one line of
// the table below per type, each giving tl_command_set_<suffix> and
// tl_command_get_<suffix>.

#include "c_api/handles.h"

using namespace TarnLinkPrivate::CApi;

namespace {
// Both prefixes are completed with the parameter's name.
constexpr char kNotSet[] = "the parameter is not set: ";
constexpr char kOtherType[] = "the parameter holds a value of another type: ";

// The getter's answer: a missing parameter or one of another type is a
// failure with a message, never an exception.
template <class Read>
int ReadTyped(const char* parameter, Read&& read)
{
    // parameter is checked first, so both messages below can include it.
    NotNull(parameter, "parameter");
    bool found = false;
    try {
        // A std::bad_cast from the getter becomes the other-type message; any other exception is
        // left to propagate to the caller's Guarded.
        found = read();
    } catch (const std::bad_cast&) {
        Fail(std::string(kOtherType) + parameter);
    }
    if (!found) {
        Fail(std::string(kNotSet) + parameter);
    }
    return 1;
}
} // namespace

// suffix, C type, the C++ accessors' type name, the C++ type.
#define TL_TYPED_VALUE(suffix, CType, Id, CppType)                                                         \
    int tl_command_set_##suffix(tl_command* command, const char* parameter, CType value)                   \
    {                                                                                                      \
        return GuardedTruth([&] {                                                                          \
            CommandOf(command).SetParam##Id(NotNull(parameter, "parameter"), static_cast<CppType>(value)); \
            return true;                                                                                   \
        });                                                                                                \
    }                                                                                                      \
    int tl_command_get_##suffix(const tl_command* command, const char* parameter, CType* value)            \
    {                                                                                                      \
        return Guarded(0, [&] {                                                                            \
            NotNull(value, "value");                                                                       \
            CppType read{};                                                                                \
            ReadTyped(parameter, [&] { return CommandOf(command).GetParam##Id(parameter, read); });        \
            *value = static_cast<CType>(read);                                                             \
            return 1;                                                                                      \
        });                                                                                                \
    }

extern "C" {
// Each line defines a setter and a getter. For example, u8 gives tl_command_set_u8, which calls
// SetParamUInt8 with the value cast to unsigned char, and tl_command_get_u8, which calls
// GetParamUInt8. The getter checks value first, reads into a zero-initialised local, and writes
// *value only after ReadTyped succeeds, so on a failure the caller's variable is left untouched.
// Its Guarded(0, ...) gives 0 on failure and 1 on success.
TL_TYPED_VALUE(u8, uint8_t, UInt8, unsigned char)
TL_TYPED_VALUE(i8, int8_t, Int8, signed char)
TL_TYPED_VALUE(u16, uint16_t, UInt16, unsigned short)
TL_TYPED_VALUE(i16, int16_t, Int16, short)
TL_TYPED_VALUE(u32, uint32_t, UInt32, std::uint32_t)
TL_TYPED_VALUE(i32, int32_t, Int32, std::int32_t)
TL_TYPED_VALUE(u64, uint64_t, UInt64, std::uint64_t)
TL_TYPED_VALUE(i64, int64_t, Int64, std::int64_t)
} // extern "C"

#undef TL_TYPED_VALUE
