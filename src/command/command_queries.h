/*
 * Declares the parameter and symbol queries over TarnLink commands, each returning true only when
 * every lookup it needs succeeds. A symbol's value can be asked of a command or of a bare command
 * name. Comparison and equivalence take one parameter from each of two commands, which may be the
 * same command.
 */
#ifndef TARNLINK_COMMAND_COMMAND_QUERIES_H
#define TARNLINK_COMMAND_COMMAND_QUERIES_H

#include <cstddef>
#include <cstdint>

#include "tarnlink/TarnCommand.h"

namespace TarnLinkPrivate {

bool GetCommandSymbolicConstantValue(const TarnLink::TarnCommand& command, const char* symbol, std::int32_t* value);
bool GetCommandSymbolicConstantValue(const char* commandName, const char* symbol, std::int32_t* value);
bool IsCommandParamEqualToSymbol(const TarnLink::TarnCommand& command, const char* paramName, const char* symbol);
bool CompareCommandParams(const TarnLink::TarnCommand& commandA, const char* paramA,
                          const TarnLink::TarnCommand& commandB, const char* paramB, std::int32_t* result);
bool AreCommandParamsEquivalent(const TarnLink::TarnCommand& commandA, const char* paramA,
                                const TarnLink::TarnCommand& commandB, const char* paramB);
// bufferSize counts the whole buffer, including the byte kept for the terminating null.
bool GetCommandParamTypeCodeString(const char* commandName, const char* paramName, std::size_t bufferSize,
                                   char* buffer);

} // namespace TarnLinkPrivate

#endif
