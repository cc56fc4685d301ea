/* SHA-512 block function for the engine's page checksums, through libcrypto.
 *
 * The engine keeps its own SHA-512 context (eight 64-bit state words, buffering and padding);
 * only the compression of whole 128-byte blocks comes here. libcrypto's SHA512_Update, given
 * a context with nothing buffered and a whole number of blocks, compresses them all in one
 * call of its processor-specific code and buffers nothing, so the state words it leaves are
 * exactly those of the portable function. (SHA512_Update is deprecated in OpenSSL 3 in
 * favour of EVP, whose contexts do not expose the state; it is still exported.)
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <string.h>

void shop_sha512_blocks(unsigned long long state[8], const unsigned char *blocks, unsigned int count);

void shop_sha512_blocks(unsigned long long state[8], const unsigned char *blocks, unsigned int count)
{
    SHA512_CTX c;
    if (count == 0)
        return;
    memset(&c, 0, sizeof c);
    memcpy(c.h, state, sizeof c.h);
    SHA512_Update(&c, blocks, (size_t)count * SHA512_CBLOCK);
    memcpy(state, c.h, sizeof c.h);
}
