/*
 * Entry points that stamp or verify checksum trailers on definition files.
 */
#ifndef TARNLINK_CRC_DEFINITION_CRC_H
#define TARNLINK_CRC_DEFINITION_CRC_H

namespace TarnLinkPrivate {

bool GenerateCRCsForTCDFiles(const char* directory);
bool VerifyCRCsForTCDFiles(const char* directory);

} // namespace TarnLinkPrivate

#endif
