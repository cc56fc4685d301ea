#pragma once
#include <QString>

namespace shop
{

// Work factor of new hashes. Stored hashes with fewer iterations are still accepted and are
// replaced at the next successful check; more than MaxPasswordIterations are refused at once.
constexpr int PasswordIterations = 600'000;
constexpr int MaxPasswordIterations = 10'000'000;

// The one rule for a typed password, on every path that sets or checks one: surrounding
// blanks are not part of it (the login has always dropped them). HashPassword and
// CheckPassword apply it themselves; windows use it to test for an empty password and to
// compare the two boxes of a new one.
QString enteredPassword(const QString &typed);

// The text to store in czy.mm or hyxx.mm for a password: a salted PBKDF2-HMAC-SHA256 hash,
// "pbkdf2$sha256$<iterations>$<salt, base64>$<hash, base64>". Never store the plain password.
QString HashPassword(const QString &plain);

struct PasswordCheck {
    bool match = false;
    // Non-empty when the stored value must be replaced by this hash (by the row's id): it was
    // a plain password, or a hash with fewer iterations than new hashes get.
    QString replacement;
};

// Checks an entered password against a stored value. A hashed value matches when the entered
// password gives the same hash with its salt and iterations (compared in constant time); a
// damaged value, or one whose work factor is above MaxPasswordIterations, matches nothing
// and costs no work. Any other stored value is a plain password (rows written before hashing,
// or reset to empty): it matches when equal ignoring letter case.
PasswordCheck CheckPassword(const QString &entered, const QString &stored);

// Whether a stored value is in the hashed form.
bool isHashedPassword(const QString &stored);

} // namespace shop

using shop::CheckPassword;
using shop::HashPassword;
using shop::PasswordCheck;
