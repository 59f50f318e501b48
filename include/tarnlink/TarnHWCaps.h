#ifndef TARNLINK_TARNHWCAPS_H
#define TARNLINK_TARNHWCAPS_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tarnlink/TarnExport.h"

namespace TarnLinkPrivate {
struct ConditionContents;
struct CapsHandleRecord;
} // namespace TarnLinkPrivate

/// @file TarnHWCaps.h
/// The capability sets of the hardware types, their conditions, and the
/// manager that detects the attached hardware. Most hosts ask the questions of
/// TarnHWCapsQueries.h instead; these classes serve hosts that read a set
/// property by property:
///
/// @code
/// TarnLink::HWCaps::TarnHWCaps* caps = TarnLink::HWCaps::TarnHWCapsFactory::CreateHWCaps("StudioBox");
/// std::int32_t channels = 0;
/// if (caps != nullptr && caps->GetPropertyAsInteger("MaxAudioChannels", &channels, nullptr)) { /* ... */ }
/// TarnLink::HWCaps::TarnHWCapsFactory::DestroyHWCaps(caps);
/// @endcode
///
/// Text comes out into the host's buffers: a buffer of `size` bytes always
/// ends in a NUL. Names (property, key and condition names) that do not fit
/// fail the call; values are cut to fit. Nothing throws but std::bad_alloc.
///
/// Thread safety: the const members of a set or condition list may run on
/// several threads at once. Detection (TarnHWCapsManager::UpdateHWCaps, which
/// OverrideConduit calls), InitHardwareCapabilitiesInfo and Terminate replace
/// sets and must not overlap any other use of the sets or of the manager.

namespace TarnLink {
/// Capability sets, their questions and the detection of the attached hardware.
namespace HWCaps {

/// The conditions of a capability question: (command, parameter) = value,
/// each pair at most once. A value may differ by condition: a set answers a
/// question asked with a list from the condition list of the set that holds
/// exactly the same conditions.
class TARNLINK_API CmdParamConditionList {
public:
    /// An empty list.
    CmdParamConditionList();
    /// A copy of `other`.
    CmdParamConditionList(const CmdParamConditionList& other);
    /// Replaces the conditions by a copy of those of `other`.
    CmdParamConditionList& operator=(const CmdParamConditionList& other);
    /// Frees the list.
    ~CmdParamConditionList();

    /// Sets the condition (command, parameter) = value, replacing an earlier one of the pair. False, nothing added,
    /// for a null argument or a command or parameter the dictionary does not define.
    bool AddCmdParamIntegerValue(const char* command, const char* parameter, std::int32_t value);
    /// Sets the condition (command, parameter) = the number of `symbol` in the command's definition. False for a null
    /// argument, an unknown command or parameter, or a symbol the definition lacks.
    bool AddCmdParamSymbolValue(const char* command, const char* parameter, const char* symbol);
    /// Removes the condition of the pair, if any.
    void RemoveCmdParamValue(const char* command, const char* parameter);
    /// True when the list holds a condition of the pair.
    bool ConditionExists(const char* command, const char* parameter) const;
    /// Stores the pair's value in `*value`; false for a null `value` or no such condition.
    bool GetConditionValue(const char* command, const char* parameter, std::int32_t* value) const;
    /// The number of conditions.
    std::int32_t GetNumConditions() const;
    /// Copies condition `n` (from 0, in command then parameter name order): its command, parameter and symbol (""
    /// when set by number) into the three buffers of the given sizes, and its value into `*value`. False for a null
    /// `value`, an `n` out of range, or a name that does not fit its buffer (then nothing is copied).
    bool GetNthConditionInfo(std::int32_t n, std::size_t commandSize, char* command, std::size_t parameterSize,
                             char* parameter, std::int32_t* value, std::size_t symbolSize, char* symbol) const;
    /// True when both lists hold exactly the same conditions.
    bool MatchRequired(const CmdParamConditionList& other) const;

private:
    TarnLinkPrivate::ConditionContents* contents_; // the only data member: the whole state lives behind it
};

class TarnHWCapsFactory;

/// A handle on the capability set registered for one hardware type when the
/// handle was made. A handle kept over Terminate (or a new
/// InitHardwareCapabilitiesInfo) has no set any more and answers nothing
/// (false, 0, empty text); make a new one. Made by TarnHWCapsFactory, never
/// copied. In every question, `cond` selects the values of a condition list
/// (null: the unconditional ones).
class TARNLINK_API TarnHWCaps {
public:
    /// The hardware type the handle was made for; "EMPTY" for a type without a set.
    const char* GetHWGuidOrName() const;
    /// The capability file the set was read from (for an embedded one, its resource name); the type name when there
    /// is no set.
    const char* GetHWCapsFilename() const;

    /// True when the set holds property `name`.
    bool HasProperty(const char* name, CmdParamConditionList* cond) const;
    /// True when property `name` holds an integer.
    bool IsPropertyInteger(const char* name, CmdParamConditionList* cond) const;
    /// True when property `name` holds text.
    bool IsPropertyString(const char* name, CmdParamConditionList* cond) const;
    /// Stores integer property `name` in `*value`; false for a null `value`, a missing property or a text one.
    bool GetPropertyAsInteger(const char* name, std::int32_t* value, CmdParamConditionList* cond) const;
    /// Copies text property `name` into `buffer` of `size` bytes, cut to fit. False for a missing or integer
    /// property, a null buffer or a size of 0.
    bool GetPropertyAsString(const char* name, std::size_t size, char* buffer, CmdParamConditionList* cond) const;
    /// The number of properties (in the condition list `cond` selects).
    std::size_t GetNumProperties(CmdParamConditionList* cond) const;
    /// Copies the name of property `n` (from 0, in name order) into `buffer`; false when `n` is out of range or the
    /// name does not fit.
    bool GetNthPropertyName(std::size_t n, std::size_t size, char* buffer, CmdParamConditionList* cond) const;

    /// True when the set defines the values the parameter may take (a range or symbols).
    bool CommandParameterHasDefinedValues(const char* command, const char* parameter,
                                          CmdParamConditionList* cond) const;
    /// True when the parameter's values are a range.
    bool CommandParameterHasRangeValues(const char* command, const char* parameter, CmdParamConditionList* cond) const;
    /// True when the parameter's values are a list of symbols.
    bool CommandParameterHasSymbolValues(const char* command, const char* parameter, CmdParamConditionList* cond) const;
    /// Stores the number of symbols the parameter may take in `*count`; false for a null `count` or no symbol list.
    bool GetCommandParameterNumSymbolValues(const char* command, const char* parameter, std::int32_t* count,
                                            CmdParamConditionList* cond) const;
    /// Copies symbol `n` (from 0) of the parameter's list into `buffer`, cut to fit; false for no list, an `n` out of
    /// range, a null buffer or a size of 0.
    bool GetCommandParameterNthSymbolValue(const char* command, const char* parameter, std::int32_t n, std::size_t size,
                                           char* buffer, CmdParamConditionList* cond) const;
    /// Stores the parameter's range in `*low` and `*high`; false for a null pointer or no range.
    bool GetCommandParameterRanges(const char* command, const char* parameter, std::int32_t* low, std::int32_t* high,
                                   CmdParamConditionList* cond) const;

    /// True when the set gives `command` a time-out of its own.
    bool HasCommandOverrideTimeoutValue(const char* command) const;
    /// Stores the time-out the set gives `command` in `millisec` (0 when it gives none); false when it gives none.
    bool GetCommandOverrideTimeoutValue(const char* command, std::uint32_t& millisec) const;
    /// Gives every command the time-out the set gives it (OverrideConduit does this after clearing the old ones).
    /// False when there is no set or the set names a command the dictionary lacks (the commands before it keep their
    /// new time-outs).
    bool ConfigureOverrideTimeoutsFromHWCaps() const;

    /// The number of named condition lists of the set.
    std::int32_t GetNumCmdParamConditionLists() const;
    /// Copies the key name of condition list `n` (from 0, in file order) into `buffer` of `size` bytes; false when
    /// `n` is out of range or the name does not fit.
    bool GetNthCmdParamConditionListKeyname(std::int32_t n, char* buffer, std::size_t size) const;
    /// True when the set has a condition list of that key name.
    bool HasCmdParamConditionListKeyname(const char* keyname) const;
    /// A new list holding the conditions of the set's list `keyname` (empty when there is none); the host owns it and
    /// deletes it.
    CmdParamConditionList* CreateCmdParamConditionListByKeyname(const char* keyname) const;

    /// Adds the time-outs, condition lists, properties and command values of `other`'s set to this handle's set
    /// (shared by every handle of its type), as detection does for the hardware's options. False when either handle
    /// has no set or a part cannot be merged.
    bool MergeHWCaps(TarnHWCaps* other);

private:
    friend class TarnHWCapsFactory;
    explicit TarnHWCaps(const char* hardwareType);
    ~TarnHWCaps();
    TarnHWCaps(const TarnHWCaps&) = delete;
    TarnHWCaps& operator=(const TarnHWCaps&) = delete;

    TarnLinkPrivate::CapsHandleRecord* record_; // the only data member: the whole state lives behind it
};

/// Loads the capability files and makes handles on their sets. Static members only.
class TARNLINK_API TarnHWCapsFactory {
public:
    /// Static members only.
    TarnHWCapsFactory() = delete;
    /// Discards the loaded sets and loads the capability files: those embedded in the library, else the .hwc files of
    /// `path` (null: "./"). False when a file fails to load. Initialize calls it.
    static bool InitHardwareCapabilitiesInfo(const char* path);
    /// A new handle on the set of `hardwareType` (a handle without a set, named "EMPTY", for an unknown or null
    /// type); null only when no memory can be had. Release it with DestroyHWCaps.
    static TarnHWCaps* CreateHWCaps(const char* hardwareType);
    /// Deletes the handle and sets `caps` to null; null is allowed.
    static void DestroyHWCaps(TarnHWCaps*& caps);
    /// Sets every command's override time-out back to 0 (the conduit's default).
    static void ClearOverrideTimeouts();
    /// Unloads every set; handles kept answer nothing afterwards. Always true.
    static bool Terminate();
};

/// Holds the capability set of the attached hardware; never owns it.
class TARNLINK_API TarnHWCapsPtr {
public:
    /// Holds no set.
    TarnHWCapsPtr();
    TarnHWCapsPtr(const TarnHWCapsPtr&) = delete;
    TarnHWCapsPtr& operator=(const TarnHWCapsPtr&) = delete;
    /// Holds `caps` (null: none).
    void SetPtr(TarnHWCaps* caps);
    /// The held set; it must not be null.
    const TarnHWCaps* operator->() const;
    /// The held set; null when none.
    const TarnHWCaps* Get() const;

private:
    TarnHWCaps* caps_;
};

/// The host's own answers to capability questions, asked before the sets
/// (TarnHWCapsManager::SetInterceptor). Each function gives false to let the
/// sets answer.
class TARNLINK_API TarnHWCapsInterceptor {
public:
    /// An interceptor.
    TarnHWCapsInterceptor() = default;
    /// Copyable.
    TarnHWCapsInterceptor(const TarnHWCapsInterceptor&) = default;
    /// Copyable.
    TarnHWCapsInterceptor& operator=(const TarnHWCapsInterceptor&) = default;
    /// Unset it (SetInterceptor(nullptr, 0)) before destroying it.
    virtual ~TarnHWCapsInterceptor();
    /// Answers the yes/no question `name` in `*value`; false to leave it to the sets. `conduitId` is the base id the
    /// question was asked for (0: the attached hardware).
    virtual bool GetBoolPropValue(const char* name, bool* value, CmdParamConditionList* cond,
                                  std::int32_t conduitId) = 0;
    /// Answers the integer question `name` in `*value` (which may be null); false to leave it to the sets.
    virtual bool GetIntegerPropertyValue(const char* name, std::int32_t* value, CmdParamConditionList* cond,
                                         std::int32_t conduitId) = 0;
    /// Answers the text question `name` into `buffer` of `size` bytes, NUL included; false to leave it to the sets.
    virtual bool GetStringPropertyValue(const char* name, char* buffer, std::size_t size, CmdParamConditionList* cond,
                                        std::int32_t conduitId) = 0;
};

/// Detects the attached hardware and keeps one capability set per conduit
/// base id. One manager exists at a time, made by the first Instance (which
/// detects) and destroyed by Destroy, Terminate or Initialize.
class TARNLINK_API TarnHWCapsManager {
public:
    /// The manager; the first call makes it and detects the hardware behind the current conduit. Never null. Before
    /// Initialize it finds no sets; Initialize destroys such a manager, so the next call detects afresh.
    static TarnHWCapsManager* Instance();
    /// Destroys the manager and the sets it detected; the next Instance makes a new one.
    static void Destroy();
    /// Detects the hardware behind the current conduit (by commands sent through it) and makes its set current: the
    /// set of its type, with the sets of its options merged in; the "NULL" set when nothing answers.
    void UpdateHWCaps();
    /// The set of the attached hardware.
    const TarnHWCapsPtr& GetHWCapsPtr() const;
    /// The set detected for conduit base id `conduitId` (the capability file's TarnConduitBaseID); null for none.
    const TarnHWCaps* GetHWCapsPtr(std::int32_t conduitId) const;
    /// Lets `interceptor` (null: none) answer first the questions asked for the attached hardware (conduit id 0) and
    /// those asked for `conduitId`. The manager does not own it; Terminate forgets it.
    void SetInterceptor(TarnHWCapsInterceptor* interceptor, std::int32_t conduitId);
    /// The interceptor; null for none.
    TarnHWCapsInterceptor* GetInterceptor() const;
    /// The conduit id given with the interceptor.
    std::int32_t GetInterceptorConduitID() const;

private:
    TarnHWCapsManager();
    ~TarnHWCapsManager();
    TarnHWCapsManager(const TarnHWCapsManager&) = delete;
    TarnHWCapsManager& operator=(const TarnHWCapsManager&) = delete;

    TarnHWCapsInterceptor* interceptor_ = nullptr;
    std::int32_t interceptorConduitId_ = 0;
    TarnHWCapsPtr currentCaps_; // owned by the library's store of detected sets
};

} // namespace HWCaps
} // namespace TarnLink

#endif
