/*
 * Reads the network library's token files: either a list of role and secret lines, or a single
 * secret on the first line. Both readers open the file the same way. On any problem they throw
 * std::runtime_error naming the path, and, for a bad line, its number.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tarnlink/TarnNetwork.h"

namespace TarnLink {
namespace Net {
namespace {

constexpr char kCannotRead[] = "cannot read the token file ";
constexpr char kLine[] = ", line ";
constexpr char kNotATokenLine[] = ": not ROLE SECRET, with ROLE control or monitor";
constexpr char kNoTokens[] = " holds no token";
constexpr char kNoSecret[] = " holds no secret on its first line";
constexpr char kControlWord[] = "control";
constexpr char kMonitorWord[] = "monitor";
constexpr char kWhitespace[] = " \t\r";

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines read like LF ones; an
// all-blank line becomes empty.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::ifstream OpenTokenFile(const std::string& path)
{
    // Binary mode leaves line endings untranslated; Trimmed later removes a trailing carriage
    // return.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(kCannotRead + path);
    }
    return in;
}

bool ParseRole(const std::string& word, Role* role)
{
    if (word == kControlWord) {
        *role = Role::kControl;
        return true;
    }
    if (word == kMonitorWord) {
        *role = Role::kMonitor;
        return true;
    }
    return false;
}

// The token of a "ROLE SECRET" line; false for any other line.
bool ParseTokenLine(const std::string& line, AccessToken* token)
{
    std::istringstream words(line);
    std::string roleWord;
    std::string secret;
    std::string extra;
    words >> roleWord >> secret;
    // A line fails with a missing secret, a third word, or a role other than the two accepted
    // words; for example "control s3" parses, while "admin s3" and "control s3 x" do not.
    if (secret.empty() || (words >> extra) || !ParseRole(roleWord, &token->role)) {
        return false;
    }
    token->secret = secret;
    return true;
}

} // namespace

std::vector<AccessToken> ReadTokenFile(const std::string& path)
{
    std::ifstream in = OpenTokenFile(path);
    std::vector<AccessToken> tokens;
    std::string line;
    // number counts every line, comments and blanks included, so an error points at the line as it
    // appears in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        AccessToken token;
        if (!ParseTokenLine(text, &token)) {
            throw std::runtime_error(path + kLine + std::to_string(number) + kNotATokenLine);
        }
        tokens.push_back(std::move(token));
    }
    // A file holding only comments and blank lines is an error rather than an empty list.
    if (tokens.empty()) {
        throw std::runtime_error(path + kNoTokens);
    }
    return tokens;
}

std::string ReadSecretFile(const std::string& path)
{
    std::ifstream in = OpenTokenFile(path);
    std::string line;
    // Only the first line is read; a missing or blank first line fails even if later lines hold
    // text.
    std::getline(in, line);
    const std::string secret = Trimmed(line);
    if (secret.empty()) {
        throw std::runtime_error(path + kNoSecret);
    }
    return secret;
}

} // namespace Net
} // namespace TarnLink
