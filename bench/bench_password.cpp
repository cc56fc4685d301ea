// One password check at the work factor of new hashes (the cost of one login), against
// libcrypto's own PKCS5_PBKDF2_HMAC and Qt's QPasswordDigestor for the same derivation. They
// read no shop: single figures.
#include "bench/harness.h"
#include "common/password.h"

#include <QPasswordDigestor>
#include <openssl/evp.h>

namespace
{

void BM_CheckPassword(benchmark::State &state)
{
    const QString stored = HashPassword(QStringLiteral("1234"));
    for (auto _ : state) {
        const PasswordCheck r = CheckPassword(QStringLiteral("1234"), stored);
        if (!r.match)
            state.SkipWithError("no match");
    }
}
BENCHMARK(BM_CheckPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Pkcs5Pbkdf2Hmac(benchmark::State &state)
{
    unsigned char out[32];
    const unsigned char salt[16] = {1, 2, 3};
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC("1234", 4, salt, sizeof salt, shop::PasswordIterations, EVP_sha256(), sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Pkcs5Pbkdf2Hmac)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_QtPasswordDigestor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, "1234", QByteArray(16, '\1'), shop::PasswordIterations, 32));
}
BENCHMARK(BM_QtPasswordDigestor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
