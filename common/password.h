#pragma once
#include <QString>

namespace shop {

// The text to store in czy.mm or hyxx.mm for a password: a salted PBKDF2-SHA256 hash,
// "pbkdf2$sha256$<iterations>$<salt, base64>$<hash, base64>". Never store the plain password.
QString HashPassword(const QString &plain);

struct PasswordCheck {
    bool match = false;
    QString replacement; // non-empty when the stored plain value must be replaced by this hash
};

// Checks an entered password against a stored value. A hashed value matches when the entered
// password gives the same hash with its salt and iterations (compared in constant time). Any
// other stored value is a plain password (rows written before hashing, or reset to empty):
// it matches when equal ignoring letter case, and the match carries its replacement, the hash
// of the entered password, which the caller writes into the same row.
PasswordCheck CheckPassword(const QString &entered, const QString &stored);

// Whether a stored value is in the hashed form.
bool isHashedPassword(const QString &stored);

} // namespace shop

using shop::CheckPassword;
using shop::HashPassword;
using shop::PasswordCheck;
