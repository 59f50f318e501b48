#ifndef TARNLINK_TARNCOMMAND_H
#define TARNLINK_TARNCOMMAND_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "tarnlink/TarnExport.h"

/// @file TarnCommand.h
/// The host's handle on one hardware command (TarnLink::TarnCommand), its
/// outcome (TarnLink::CommandStatus_t) and the exact-type value holder the
/// values are kept in.
///
/// @code
/// TarnLink::TarnCommand mute("AudioHostChanMute");
/// mute.SetParamUInt8("HostChannel", 5);
/// mute.SetParamBySymbol("Mute", "AudioHostChan_MuteOn");
/// if (!TarnLink::TarnCommandFactory::Execute(mute)) {
///     std::printf("failed: %s\n", mute.GetStatusAsStringConstant());
/// }
/// @endcode
///
/// Thread safety: see TarnLink::TarnCommand.

namespace TarnLinkPrivate {
class CommandState;
} // namespace TarnLinkPrivate

namespace TarnLink {

/// Outcome of a command. The numbers are part of the interface: hosts store and
/// compare them. Only kTLSuccess is success.
enum CommandStatus_t : std::int32_t {
    /// The command succeeded (status byte 0x00 of the answer).
    kTLSuccess = 0,
    /// The hardware reported failure (status byte 0x01 or an unknown one), or the library refused the command
    /// (not initialized, a meta command compiled, a meta transfer that failed, a compile listener's stop).
    kTLFail,
    /// The hardware does not support the command (status byte 0x02).
    kTLNotSupported,
    /// The packet was not carried (status byte 0xF0, or Transmit false with a success answer).
    kTLTransmitFailure,
    /// No answer came in time (status byte 0xFF).
    kTLTimeOut,
    /// No definition of the command's name is loaded.
    kTLCommandFormatNotFound,
    /// The packet would exceed 2048 bytes or a byte stream is missing, or a response is shorter than 8 bytes.
    kTLPacketSizeError,
    /// A parameter is set by a symbol its definition lacks or one longer than kMaxSymbolLength, or a byte stream
    /// is set by a symbol.
    kTLInvalidSymbolicConstant,
    /// The command's header cannot be written.
    kTLInvalidCommandHeader,
    /// A response lacks the transport mark 0x0B 0x0B or its length field is below 4.
    kTLInvalidTransportHeader,
    /// A diagnostic response is shorter than its 36-byte header.
    kTLInvalidOpcode,
    /// A parameter the packet carries is not set, or a byte stream is empty.
    kTLCompileMissingParameterData,
    /// A response ends before all the parameters it must carry.
    kTLDecompileMissingParameterData,
    /// Diagnostic commands can be compiled but never executed.
    kTLAttemptedToExecuteDiagCommand
};

/// The exact-type value holder, and the exception that every typed access
/// throws for a value of another type.
namespace VariantImpl {

/// Thrown when a value is read or written as a type other than the one it holds: by TarnCommand's typed getters
/// (GetParamUInt8 of a value set with SetParamInt32, GetParamByteStream of an integer, ...), by
/// TarnCommandFactory::CompileTarnByteCode and TarnCommandFactory::Execute(TarnCommand&) for a
/// parameter set with a setter of another width or signedness than its definition's type, and by variant_cast of a
/// Variant.
class TARNLINK_API bad_variant_cast : public std::bad_cast {
public:
    /// A fixed text naming the failed cast.
    const char* what() const noexcept override;
};

/// A held value of a Variant, known to it only through this interface.
/// Holders live inside the Variant's own storage, so holding an integer never
/// touches the heap.
class TARNLINK_API VariantContentBase {
public:
    /// Destroys the held value.
    virtual ~VariantContentBase();
    /// The held value's exact type.
    virtual const std::type_info& type() const = 0;
    /// A copy on the heap; may throw std::bad_alloc.
    virtual VariantContentBase* clone() const = 0;
    /// A copy made in `storage`, which must be large and aligned enough for it.
    virtual VariantContentBase* clone_into(void* storage) const = 0;
    /// The value moved into a holder made in `storage`.
    virtual VariantContentBase* move_into(void* storage) noexcept = 0;
};

template <class T>
/// The holder of a value of type T.
class Holder final : public VariantContentBase {
public:
    /// Holds a copy of `value`.
    explicit Holder(const T& value) : held(value) {}
    /// Holds `value`, moved.
    explicit Holder(T&& value) noexcept : held(std::move(value)) {}
    /// typeid(T).
    const std::type_info& type() const override { return typeid(T); }
    /// A copy on the heap.
    VariantContentBase* clone() const override { return new Holder(held); }
    /// A copy in `storage`.
    VariantContentBase* clone_into(void* storage) const override { return ::new (storage) Holder(held); }
    /// The value moved into `storage`.
    VariantContentBase* move_into(void* storage) noexcept override { return ::new (storage) Holder(std::move(held)); }

    /// The value.
    T held;
};

/// The types a Variant holds, in the order of their tags 1, 2, ...; a type a
/// Variant never holds has tag 0. An exact-type check is then one comparison.
template <class... Types>
struct HeldTypeList {
};
/// The twelve types a Variant may hold, in tag order.
using HeldTypes = HeldTypeList<signed char, unsigned char, short, unsigned short, std::int32_t, std::uint32_t,
                               std::int64_t, std::uint64_t, std::string, std::vector<char>, std::list<std::string>,
                               std::pair<std::int32_t, std::int32_t>>;

template <class T, class List>
/// The position (from 1) of T in List; 0 when T is not in it.
struct TagInList {
    /// No list position: T is not in an empty list.
    static constexpr unsigned char value = 0;
};
template <class T, class First, class... Rest>
/// The position of T in a list that starts with First.
struct TagInList<T, HeldTypeList<First, Rest...>> {
    /// T's position in the list after First; 0 when not there.
    static constexpr unsigned char later = TagInList<T, HeldTypeList<Rest...>>::value;
    /// 1 when T is First; otherwise its position after First shifted by one, or 0.
    static constexpr unsigned char value =
        std::is_same_v<T, First> ? 1 : static_cast<unsigned char>(later == 0 ? 0 : later + 1);
};

template <class T>
/// The tag of T among HeldTypes; 0 for a type a Variant never holds.
struct HeldTypeTag {
    /// The tag.
    static constexpr unsigned char value = TagInList<T, HeldTypes>::value;
};

class Variant;
template <class T>
/// The held value when `operand` holds exactly a T; null otherwise (also for a null operand).
T* variant_cast(Variant* operand) noexcept;
template <class T>
/// The held value when `operand` holds exactly a T; null otherwise.
const T* variant_cast(const Variant* operand) noexcept;

/// Holds at most one value of exactly one of twelve types (HeldTypes). Type
/// identity is exact: no conversion between widths or signedness. Not
/// assignable; copying copies the held value.
class TARNLINK_API Variant {
public:
    /// Holds nothing.
    Variant() noexcept {}
    /// Holds `value` as exactly its type; may throw std::bad_alloc for the container types.
    Variant(signed char value) { emplace(value); }
    /// Holds `value`.
    Variant(unsigned char value) { emplace(value); }
    /// Holds `value`.
    Variant(short value) { emplace(value); }
    /// Holds `value`.
    Variant(unsigned short value) { emplace(value); }
    /// Holds `value`.
    Variant(std::int32_t value) { emplace(value); }
    /// Holds `value`.
    Variant(std::uint32_t value) { emplace(value); }
    /// Holds `value`.
    Variant(std::int64_t value) { emplace(value); }
    /// Holds `value`.
    Variant(std::uint64_t value) { emplace(value); }
    /// Holds a copy of `value`.
    Variant(const std::string& value) { emplace(value); }
    /// Holds a copy of `value`.
    Variant(const std::vector<char>& value) { emplace(value); }
    /// Holds a copy of `value`.
    Variant(const std::list<std::string>& value) { emplace(value); }
    /// Holds a copy of `value`.
    Variant(const std::pair<std::int32_t, std::int32_t>& value) { emplace(value); }
    /// Holds a copy of what `other` holds.
    Variant(const Variant& other)
        : content_(other.content_ ? other.content_->clone_into(storage_) : nullptr), tag_(other.tag_)
    {
    }
    Variant& operator=(const Variant&) = delete;
    /// Destroys the held value.
    ~Variant() { reset(); }

    /// Exchanges the held values; gives *this.
    Variant& swap(Variant& other) noexcept;
    /// The held value's type; typeid(void) when empty.
    const std::type_info& type() const noexcept { return content_ ? content_->type() : typeid(void); }
    /// True when nothing is held.
    bool empty() const noexcept { return content_ == nullptr; }

private:
    template <class T>
    friend T* variant_cast(Variant* operand) noexcept;
    template <class T>
    friend const T* variant_cast(const Variant* operand) noexcept;

    // Large enough for a holder of any of the twelve types on every supported ABI.
    static constexpr std::size_t kStorageSize = 64;

    template <class T>
    void emplace(const T& value)
    {
        static_assert(sizeof(Holder<T>) <= kStorageSize, "holder does not fit the inline storage");
        static_assert(HeldTypeTag<T>::value != 0, "not a holdable type");
        content_ = ::new (static_cast<void*>(storage_)) Holder<T>(value);
        tag_ = HeldTypeTag<T>::value;
    }
    void reset() noexcept
    {
        if (content_) {
            content_->~VariantContentBase();
            content_ = nullptr;
            tag_ = 0;
        }
    }

    alignas(std::max_align_t) unsigned char storage_[kStorageSize];
    VariantContentBase* content_ = nullptr;
    unsigned char tag_ = 0; // HeldTypeTag of the held type, 0 when empty
};

template <class T>
T* variant_cast(Variant* operand) noexcept
{
    if (operand == nullptr || HeldTypeTag<T>::value == 0 || operand->tag_ != HeldTypeTag<T>::value) {
        return nullptr;
    }
    return &static_cast<Holder<T>*>(operand->content_)->held;
}

template <class T>
const T* variant_cast(const Variant* operand) noexcept
{
    return variant_cast<T>(const_cast<Variant*>(operand));
}

template <class T>
/// A copy of the held value when `operand` holds exactly a T. @throws bad_variant_cast when it holds another type or
/// nothing.
T variant_cast(const Variant& operand)
{
    const T* result = variant_cast<T>(&operand);
    if (result == nullptr) {
        throw bad_variant_cast();
    }
    return *result;
}

} // namespace VariantImpl

/// The host's handle on one hardware command: a name from the dictionary, typed
/// parameter values, a direction (send, the default, or request data), the
/// conduit that carries it and its status.
///
/// @code
/// TarnLink::TarnCommand mute("AudioHostChanMute");
/// mute.SetParamUInt8("HostChannel", 5);
/// mute.SetParamBySymbol("Mute", "AudioHostChan_MuteOn");
/// @endcode
///
/// Values are kept as exactly the type they were set as. The setter must match
/// the width and signedness of the parameter's definition (`UINT8`:
/// SetParamUInt8, ...): compiling or executing a command with a value of
/// another type throws VariantImpl::bad_variant_cast, as does a getter of
/// another type than the value holds. Setters never fail: a null name sets
/// nothing. A new command has status kTLFail.
///
/// Thread safety: a command is a value; separate commands may be used on
/// separate threads at once. The const members may run on several threads at
/// once, and so may compiling one const command, which only reads it (its
/// definition is found when it is named, and compiling stores nothing in it),
/// unless a parameter of it is set by symbol: compiling writes the symbol's
/// number into the command. Every other use of one command from several
/// threads needs the host's own lock.
class TARNLINK_API TarnCommand {
public:
    /// A command without a name: status kTLFail, a send command, conduit id 0, no parameters. May throw
    /// std::bad_alloc, as every constructor.
    TarnCommand();
    /// A command named `name` (null: no name), looked up in the loaded dictionary now so that compiling needs no
    /// lookup. A name the dictionary lacks is kept; compiling it fails with kTLCommandFormatNotFound.
    explicit TarnCommand(const char* name);
    /// A command named `name` that travels through the conduit installed under `conduitId` (see SetConduitID).
    TarnCommand(const char* name, std::int32_t conduitId);
    /// A copy of `other`: name, direction, conduit id, status and every parameter.
    TarnCommand(const TarnCommand& other);
    /// A copy of `other` with another conduit id.
    TarnCommand(const TarnCommand& other, std::int32_t conduitId);
    /// Frees the command and its values.
    ~TarnCommand();
    /// Replaces everything by a copy of `other`; on an exception (std::bad_alloc) the command is unchanged.
    TarnCommand& operator=(const TarnCommand& other);

    /// Renames the command (null: nothing changes). Parameters set before stay; the new definition is looked up now.
    void SetCommandName(const char* name);
    /// The name; "" for none. The pointer is valid until the command is renamed or destroyed.
    const char* GetCommandName() const;
    /// The conduit id above 0 of the conduit that carries the command (TarnCommandFactory::InstallTargetConduit); 0
    /// or less: the current conduit. Execute fails without touching the status when no conduit is installed under the
    /// id. Meta commands always go through the current conduit.
    void SetConduitID(std::int32_t conduitId);
    /// The conduit id; 0 unless set.
    std::int32_t GetConduitID() const;

    /// Makes the command a send command (the default): its packet carries every parameter to the hardware.
    void SetupSendCommand();
    /// Makes the command a request: its packet carries only the parameters flagged RD, and the hardware's answer
    /// fills the others.
    void SetupRequestDataCommand();
    /// True for a send command.
    bool IsSendCommand() const;
    /// True for a request.
    bool IsRequestDataCommand() const;

    /// Sets the status, as listeners that stand in for the hardware do.
    void SetStatus(CommandStatus_t status);
    /// The status of the last compile, execution or decompile of the command through Execute, or as set; kTLFail for
    /// a new command.
    CommandStatus_t GetStatus() const;
    /// The status's constant name ("kTLSuccess", ...); "BOGUS_TL_STATUS" for a number outside CommandStatus_t. Static
    /// text: never freed.
    const char* GetStatusAsStringConstant() const;
    /// True when the status is kTLSuccess.
    bool IsStatusSuccess() const;
    /// True when the status is kTLSuccess: the same as IsStatusSuccess; no other status counts as good.
    bool IsStatusGood() const;
    /// True for every status but kTLSuccess.
    bool IsStatusBad() const;
    /// True when the status is kTLFail.
    bool IsStatusFail() const;
    /// True when the status is kTLNotSupported.
    bool IsStatusNotSupported() const;
    /// True when the status is kTLTransmitFailure.
    bool IsStatusTransmitError() const;
    /// True when the status is kTLTimeOut.
    bool IsStatusTimeout() const;

    /// Sets parameter `name` to `value` as exactly an `INT8`, replacing any earlier value. A null name sets nothing.
    /// The setter must match the definition's type: compiling a value of another width or signedness throws
    /// VariantImpl::bad_variant_cast.
    void SetParamInt8(const char* name, signed char value);
    /// Sets parameter `name` to `value` as exactly a `UINT8` (see SetParamInt8).
    void SetParamUInt8(const char* name, unsigned char value);
    /// Sets parameter `name` to `value` as exactly an `INT16` (see SetParamInt8).
    void SetParamInt16(const char* name, short value);
    /// Sets parameter `name` to `value` as exactly a `UINT16` (see SetParamInt8).
    void SetParamUInt16(const char* name, unsigned short value);
    /// Sets parameter `name` to `value` as exactly an `INT32` (see SetParamInt8).
    void SetParamInt32(const char* name, std::int32_t value);
    /// Sets parameter `name` to `value` as exactly a `UINT32` (see SetParamInt8).
    void SetParamUInt32(const char* name, std::uint32_t value);
    /// Sets parameter `name` to `value` as exactly an `INT64` (see SetParamInt8).
    void SetParamInt64(const char* name, std::int64_t value);
    /// Sets parameter `name` to `value` as exactly a `UINT64` (see SetParamInt8).
    void SetParamUInt64(const char* name, std::uint64_t value);
    /// Sets `BYTES` parameter `name` to a copy of the `length` bytes at `data` (`data` may point into the stream the
    /// parameter holds). Nothing is set for a null name, or for a null `data` with a `length` above 0. An empty
    /// stream is kept, but compiling it fails with kTLCompileMissingParameterData.
    void SetParamByteStream(const char* name, const char* data, std::size_t length);
    /// Sets parameter `name` to `symbol`, a symbolic constant of its definition that compiling turns into its number.
    /// Nothing is set for a null name, a null symbol or an empty one. A symbol the definition lacks, or one longer
    /// than kMaxSymbolLength (TarnLimits.h), replaces the earlier value all the same and fails the compile with
    /// kTLInvalidSymbolicConstant, so that no earlier value goes out in its place.
    void SetParamBySymbol(const char* name, const char* symbol);

    /// Reads parameter `name` into `value`. False, `value` untouched, when the parameter is not set (or `name` is
    /// null). @throws VariantImpl::bad_variant_cast when it holds another type (another width or signedness, a byte
    /// stream or a symbol not yet compiled).
    bool GetParamInt8(const char* name, signed char& value) const;
    /// Reads a `UINT8` parameter (see GetParamInt8 for the failures).
    bool GetParamUInt8(const char* name, unsigned char& value) const;
    /// Reads an `INT16` parameter (see GetParamInt8 for the failures).
    bool GetParamInt16(const char* name, short& value) const;
    /// Reads a `UINT16` parameter (see GetParamInt8 for the failures).
    bool GetParamUInt16(const char* name, unsigned short& value) const;
    /// Reads an `INT32` parameter (see GetParamInt8 for the failures).
    bool GetParamInt32(const char* name, std::int32_t& value) const;
    /// Reads a `UINT32` parameter (see GetParamInt8 for the failures).
    bool GetParamUInt32(const char* name, std::uint32_t& value) const;
    /// Reads an `INT64` parameter (see GetParamInt8 for the failures).
    bool GetParamInt64(const char* name, std::int64_t& value) const;
    /// Reads a `UINT64` parameter (see GetParamInt8 for the failures).
    bool GetParamUInt64(const char* name, std::uint64_t& value) const;
    /// Stores the length of byte stream `name` in `*length`. False when `length` is null or the parameter is not set.
    /// @throws VariantImpl::bad_variant_cast when it holds something else.
    bool GetParamByteStreamLength(const char* name, std::size_t* length) const;
    /// Copies byte stream `name` into `buffer` of `bufferSize` bytes and stores its length in `*length` (when not
    /// null). False when the parameter is not set, when the stream is longer than `bufferSize` (then only `*length`
    /// is stored, so the host can size a buffer) or when `buffer` is null for a stream that is not empty. No NUL is
    /// added. @throws VariantImpl::bad_variant_cast when it holds something else.
    bool GetParamByteStream(const char* name, char* buffer, std::size_t bufferSize, std::size_t* length) const;
    /// Lends the command's own stream: stores its address in `*data` and its length in `*length`. The bytes stay
    /// valid until the parameter is set again, cleared or the command is destroyed; writing through `*data` changes
    /// the command's value. False when a pointer is null, the parameter is not a set byte stream, or (with `*data`
    /// and `*length` stored) the stream is empty. Never throws.
    bool GetParamByteStreamBuffer(const char* name, char** data, std::size_t* length) const;
    /// Copies the symbol parameter `name` was set by into `buffer` of `bufferSize` bytes, zero-filled after the
    /// symbol; a buffer exactly as long as the symbol gets no NUL, so size it kMaxSymbolLength + 1 bytes. False when
    /// the parameter is not set by a symbol (or was compiled, which replaces the symbol by its number), `buffer` is
    /// null, the buffer is too small, or the symbol is longer than kMaxSymbolLength.
    bool GetParamSetSymbol(const char* name, char* buffer, std::size_t bufferSize) const;

    /// True when parameter `name` holds a value of any kind.
    bool IsParamSet(const char* name) const;
    /// True when parameter `name` holds a symbol not yet compiled into its number.
    bool IsParamSetBySymbol(const char* name) const;
    /// True when parameter `name` holds exactly the symbol `symbol` (false for a null symbol).
    bool IsParamSetBySymbolEqualTo(const char* name, const char* symbol) const;
    /// Removes every parameter value; name, direction, conduit id and status stay.
    void ClearParameters();

    /// Writes a readable description (name, each set parameter with its type and value, direction, status) to `out`,
    /// for people, not for parsing.
    void Dump(std::ostream& out) const;
    /// Writes the command as one statement of the parsable text ("\ntarn send Name P UINT8 5 . ;", a request as
    /// "\ntarn request Name . ;"), as the trace log holds it; Parse reads a send statement's body back.
    void WriteParsable(std::ostream& out) const;
    /// Clears the parameters, then reads a statement body as WriteParsable writes it after "tarn send" (name, then
    /// parameter name, type word and value until "."). It stops quietly at the first word it cannot read, keeping
    /// what it read; a word holding a NUL byte sets the stream's failure state. Never throws for bad text.
    void Parse(std::istream& in);

private:
    void Swap(TarnCommand& other) noexcept;

    TarnLinkPrivate::CommandState* state_; // the only data member: the whole state lives behind it
};

} // namespace TarnLink

#endif
