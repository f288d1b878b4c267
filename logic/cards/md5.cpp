// MD5 message digest (RFC 1321) and its upper-case hexadecimal text form. The
// device identifier of the player record is stored as this text.
#include "cards/utils.h"

#include <cstdio>
#include <cstring>

namespace {

// Per-round shift amounts.
constexpr unsigned kS11 = 7, kS12 = 12, kS13 = 17, kS14 = 22;
constexpr unsigned kS21 = 5, kS22 = 9, kS23 = 14, kS24 = 20;
constexpr unsigned kS31 = 4, kS32 = 11, kS33 = 16, kS34 = 23;
constexpr unsigned kS41 = 6, kS42 = 10, kS43 = 15, kS44 = 21;

// Bitwise choice: where a bit of x is 1 the result takes y's bit, where it is 0 it takes z's.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
// The same choice as F with z as the selector: x's bit where z is 1, y's bit where z is 0.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// n must stay within 1..31, since n = 0 would shift a 32-bit value right by 32, which is
// undefined. The round amounts run from 4 to 23.
inline uint32_t RotateLeft(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// One step of round 1. Only a is changed, through the reference; the sums wrap modulo 2^32, which
// the algorithm relies on. GG, HH and II differ only in the mixing function.
inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac) {
    a = RotateLeft(a + F(b, c, d) + x + ac, s) + b;
}
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac) {
    a = RotateLeft(a + G(b, c, d) + x + ac, s) + b;
}
inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac) {
    a = RotateLeft(a + H(b, c, d) + x + ac, s) + b;
}
inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac) {
    a = RotateLeft(a + I(b, c, d) + x + ac, s) + b;
}

// Little-endian words to bytes and back.
void Encode(unsigned char* out, const uint32_t* in, unsigned int length) {
    // length counts bytes, not words, and must be a multiple of 4: i walks the words while j walks
    // the bytes.
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4) {
        // Lowest byte first whatever the host's byte order: 0x67452301 is written as 01 23 45 67.
        out[j] = static_cast<unsigned char>(in[i] & 0xFF);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xFF);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xFF);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xFF);
    }
}

void Decode(uint32_t* out, const unsigned char* in, unsigned int length) {
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4) {
        // Each byte is widened before its shift; left as a promoted int, a byte of 0x80 or more
        // shifted by 24 would reach the sign bit.
        out[i] = static_cast<uint32_t>(in[j]) | (static_cast<uint32_t>(in[j + 1]) << 8) |
                 (static_cast<uint32_t>(in[j + 2]) << 16) | (static_cast<uint32_t>(in[j + 3]) << 24);
    }
}

// The other 63 bytes are zero. 64 bytes suffice because MD5Final asks for 1 to 64.
const unsigned char kPadding[64] = {0x80};

}  // namespace

// Must run before the first MD5Update. It resets the bit count and chaining state but leaves
// buffer and digest alone, as buffer bytes count only once they have been written.
void MD5Init(MD5_CTX* context) {
    if (context == nullptr) {
        return;
    }
    context->count[0] = 0;
    context->count[1] = 0;
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
}

void MD5Transform(uint32_t state[4], const unsigned char block[64]) {
    // The rounds work on copies because the old state is needed again for the additions at the
    // end.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t x[16];
    Decode(x, block, 64);

    // Round 1
    FF(a, b, c, d, x[0], kS11, 0xd76aa478u);
    // The variables change roles at each step, so this one already uses the new a. Every step
    // depends on the one before it, so the calls cannot be reordered.
    FF(d, a, b, c, x[1], kS12, 0xe8c7b756u);
    FF(c, d, a, b, x[2], kS13, 0x242070dbu);
    FF(b, c, d, a, x[3], kS14, 0xc1bdceeeu);
    FF(a, b, c, d, x[4], kS11, 0xf57c0fafu);
    FF(d, a, b, c, x[5], kS12, 0x4787c62au);
    FF(c, d, a, b, x[6], kS13, 0xa8304613u);
    FF(b, c, d, a, x[7], kS14, 0xfd469501u);
    FF(a, b, c, d, x[8], kS11, 0x698098d8u);
    FF(d, a, b, c, x[9], kS12, 0x8b44f7afu);
    FF(c, d, a, b, x[10], kS13, 0xffff5bb1u);
    FF(b, c, d, a, x[11], kS14, 0x895cd7beu);
    FF(a, b, c, d, x[12], kS11, 0x6b901122u);
    FF(d, a, b, c, x[13], kS12, 0xfd987193u);
    FF(c, d, a, b, x[14], kS13, 0xa679438eu);
    FF(b, c, d, a, x[15], kS14, 0x49b40821u);

    // Round 2
    GG(a, b, c, d, x[1], kS21, 0xf61e2562u);
    // Round 2 takes the words in steps of 5 modulo 16: 1, 6, 11, 0, 5 and so on.
    GG(d, a, b, c, x[6], kS22, 0xc040b340u);
    GG(c, d, a, b, x[11], kS23, 0x265e5a51u);
    GG(b, c, d, a, x[0], kS24, 0xe9b6c7aau);
    GG(a, b, c, d, x[5], kS21, 0xd62f105du);
    GG(d, a, b, c, x[10], kS22, 0x02441453u);
    GG(c, d, a, b, x[15], kS23, 0xd8a1e681u);
    GG(b, c, d, a, x[4], kS24, 0xe7d3fbc8u);
    GG(a, b, c, d, x[9], kS21, 0x21e1cde6u);
    GG(d, a, b, c, x[14], kS22, 0xc33707d6u);
    GG(c, d, a, b, x[3], kS23, 0xf4d50d87u);
    GG(b, c, d, a, x[8], kS24, 0x455a14edu);
    GG(a, b, c, d, x[13], kS21, 0xa9e3e905u);
    GG(d, a, b, c, x[2], kS22, 0xfcefa3f8u);
    GG(c, d, a, b, x[7], kS23, 0x676f02d9u);
    GG(b, c, d, a, x[12], kS24, 0x8d2a4c8au);

    // Round 3
    HH(a, b, c, d, x[5], kS31, 0xfffa3942u);
    // Round 3 starts at word 5 and steps by 3 modulo 16: 5, 8, 11, 14, 1.
    HH(d, a, b, c, x[8], kS32, 0x8771f681u);
    HH(c, d, a, b, x[11], kS33, 0x6d9d6122u);
    HH(b, c, d, a, x[14], kS34, 0xfde5380cu);
    HH(a, b, c, d, x[1], kS31, 0xa4beea44u);
    HH(d, a, b, c, x[4], kS32, 0x4bdecfa9u);
    HH(c, d, a, b, x[7], kS33, 0xf6bb4b60u);
    HH(b, c, d, a, x[10], kS34, 0xbebfbc70u);
    HH(a, b, c, d, x[13], kS31, 0x289b7ec6u);
    HH(d, a, b, c, x[0], kS32, 0xeaa127fau);
    HH(c, d, a, b, x[3], kS33, 0xd4ef3085u);
    HH(b, c, d, a, x[6], kS34, 0x04881d05u);
    HH(a, b, c, d, x[9], kS31, 0xd9d4d039u);
    HH(d, a, b, c, x[12], kS32, 0xe6db99e5u);
    HH(c, d, a, b, x[15], kS33, 0x1fa27cf8u);
    HH(b, c, d, a, x[2], kS34, 0xc4ac5665u);

    // Round 4
    II(a, b, c, d, x[0], kS41, 0xf4292244u);
    // Round 4 steps by 7 modulo 16: 0, 7, 14, 5, 12.
    II(d, a, b, c, x[7], kS42, 0x432aff97u);
    II(c, d, a, b, x[14], kS43, 0xab9423a7u);
    II(b, c, d, a, x[5], kS44, 0xfc93a039u);
    II(a, b, c, d, x[12], kS41, 0x655b59c3u);
    II(d, a, b, c, x[3], kS42, 0x8f0ccc92u);
    II(c, d, a, b, x[10], kS43, 0xffeff47du);
    II(b, c, d, a, x[1], kS44, 0x85845dd1u);
    II(a, b, c, d, x[8], kS41, 0x6fa87e4fu);
    II(d, a, b, c, x[15], kS42, 0xfe2ce6e0u);
    II(c, d, a, b, x[6], kS43, 0xa3014314u);
    II(b, c, d, a, x[13], kS44, 0x4e0811a1u);
    II(a, b, c, d, x[4], kS41, 0xf7537e82u);
    II(d, a, b, c, x[11], kS42, 0xbd3af235u);
    II(c, d, a, b, x[2], kS43, 0x2ad7d2bbu);
    II(b, c, d, a, x[9], kS44, 0xeb86d391u);

    // Adding the result to the previous state chains the blocks, so each one affects all that
    // follow.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    // The block may hold secrets of the caller; do not leave it on the stack.
    memset(x, 0, sizeof(x));
}

// Input may arrive in pieces of any size: bytes short of a full block wait in buffer for the next
// call, and the digest is the same as for one call with everything.
void MD5Update(MD5_CTX* context, const unsigned char* data, unsigned int length) {
    if (context == nullptr || data == nullptr || length == 0) {
        return;
    }
    // Bytes already waiting in buffer, from the bit count: after 70 bytes, 560 >> 3 = 70 and 70 &
    // 63 = 6.
    unsigned int index = (context->count[0] >> 3) & 0x3F;

    const uint32_t bits = static_cast<uint32_t>(length) << 3;
    context->count[0] += bits;
    // An unsigned sum smaller than what was added has wrapped, so a carry goes to the high word.
    if (context->count[0] < bits) {
        context->count[1] += 1;
    }
    // The top three bits of length, lost in the shift by 3 above, belong in the high word.
    context->count[1] += static_cast<uint32_t>(length) >> 29;

    const unsigned int partLength = 64 - index;
    unsigned int i = 0;
    // With 60 bytes waiting and 70 arriving, partLength is 4: those fill the buffer, bytes 4 to 67
    // are hashed straight from data, and the last 2 go to the start of buffer.
    if (length >= partLength) {
        memcpy(&context->buffer[index], data, partLength);
        MD5Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64) {
            MD5Transform(context->state, &data[i]);
        }
        index = 0;
    }
    // When no block was filled, i is still 0 and the new bytes join those already waiting.
    memcpy(&context->buffer[index], &data[i], length - i);
}

void MD5Final(MD5_CTX* context) {
    if (context == nullptr) {
        return;
    }
    unsigned char bits[8];
    // The length has to be saved before padding, because the MD5Update calls below add to count as
    // well.
    Encode(bits, context->count, 8);

    // Pad to 56 bytes mod 64, then append the length in bits.
    const unsigned int index = (context->count[0] >> 3) & 0x3F;
    // At least one byte is always added: 3 waiting bytes need 53, while 56 need a full 64, as the
    // length no longer fits in that block.
    const unsigned int padLength = (index < 56) ? (56 - index) : (120 - index);
    MD5Update(context, kPadding, padLength);
    // These 8 bytes complete the block, so this call runs the last transform and state is final.
    MD5Update(context, bits, 8);

    Encode(context->digest, context->state, 16);

    // Only the digest is of use from here on.
    memset(context->count, 0, sizeof(context->count));
    // With state zeroed, the context needs MD5Init before it can hash again.
    memset(context->state, 0, sizeof(context->state));
    memset(context->buffer, 0, sizeof(context->buffer));
}

// out must have room for 33 characters. A null text yields an empty string instead of a digest.
void GetMD5String(const char* text, char* out) {
    if (out == nullptr) {
        return;
    }
    if (text == nullptr) {
        out[0] = '\0';
        return;
    }
    MD5_CTX context;
    memset(&context, 0, sizeof(context));
    MD5Init(&context);
    // strlen leaves out the terminator, so it is not part of the hashed bytes.
    MD5Update(&context, reinterpret_cast<const unsigned char*>(text),
              static_cast<unsigned int>(strlen(text)));
    MD5Final(&context);
    const unsigned char* d = context.digest;
    // Two digits per byte keep leading zeros (0x0A gives 0A), so the text is 32 characters plus
    // the terminator.
    snprintf(out, 33, "%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X", d[0], d[1],
             d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}
