// The vocabulary of the vector code: the lane types of both widths and the
// few operations the compiler's vector operators do not give in one
// instruction. Each instruction set's source includes it (through
// VoiceVectorPath.inl, inside its namespace and target, so that every
// operation is worked out for the registers it runs on), and it brings in the
// per-sample kernels (../dsp/SampleKernels.inl), whose vocabulary it
// completes for the vector types. A function of the eight-lane types is only
// ever called under the AVX-512 target.

typedef int64_t Lanes4 __attribute__ ((vector_size (32)));
typedef int64_t Lanes8 __attribute__ ((vector_size (64)));
typedef int32_t Narrow4 __attribute__ ((vector_size (16)));
typedef int32_t Narrow8 __attribute__ ((vector_size (32)));
typedef int8_t Marks4 __attribute__ ((vector_size (4)));
typedef int8_t Marks8 __attribute__ ((vector_size (8)));
typedef uint64_t UnsignedLanes4 __attribute__ ((vector_size (32)));
typedef uint64_t UnsignedLanes8 __attribute__ ((vector_size (64)));
typedef uint32_t UnsignedNarrow8 __attribute__ ((vector_size (32)));

[[gnu::always_inline]] inline Lanes4 widen (Narrow4 v) noexcept
{
    return __builtin_convertvector(v, Lanes4);
}
[[gnu::always_inline]] inline Lanes8 widen (Narrow8 v) noexcept
{
    return __builtin_convertvector(v, Lanes8);
}
[[gnu::always_inline]] inline Lanes4 widen (Marks4 v) noexcept
{
    return __builtin_convertvector(v, Lanes4);
}
[[gnu::always_inline]] inline Lanes8 widen (Marks8 v) noexcept
{
    return __builtin_convertvector(v, Lanes8);
}

// The unsigned products of the low 32 bits of each lane: the exact products
// where both factors lie in 0..2^32-1, in one multiply instruction (a full
// 64-bit multiply is several on AVX-512 and longer still on AVX2).
[[gnu::always_inline]] inline Lanes4 multiplyLow32 (Lanes4 a, Lanes4 b) noexcept
{
    return reinterpret_cast<Lanes4> (_mm256_mul_epu32 (reinterpret_cast<__m256i> (a), reinterpret_cast<__m256i> (b)));
}
[[gnu::always_inline]] inline Lanes8 multiplyLow32 (Lanes8 a, Lanes8 b) noexcept
{
    const __m512i product = _mm512_maskz_mul_epu32 (0xFF, reinterpret_cast<__m512i> (a), reinterpret_cast<__m512i> (b));
    return reinterpret_cast<Lanes8> (product);
}

template <int W>
struct LaneVectors;
template <>
struct LaneVectors<4>
{
    using Wide = Lanes4;
    using Narrow = Narrow4;
    using Marks = Marks4;
};
template <>
struct LaneVectors<8>
{
    using Wide = Lanes8;
    using Narrow = Narrow8;
    using Marks = Marks8;
};

// Transposes a block of rows in place: element l of row i goes to element
// i of row l.
template <typename V>
[[gnu::always_inline]] inline void transposeBlock (V (&r)[4]) noexcept
{
    const V t0 = __builtin_shufflevector (r[0], r[1], 0, 4, 2, 6),
            t1 = __builtin_shufflevector (r[0], r[1], 1, 5, 3, 7);
    const V t2 = __builtin_shufflevector (r[2], r[3], 0, 4, 2, 6),
            t3 = __builtin_shufflevector (r[2], r[3], 1, 5, 3, 7);
    r[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
    r[1] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
    r[2] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
    r[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
}

template <typename V>
[[gnu::always_inline]] inline void transposeBlock (V (&r)[8]) noexcept
{
    V t[8], u[8];
    for (int k = 0; k < 8; k += 2)
    {
        t[k] = __builtin_shufflevector (r[k], r[k + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        t[k + 1] = __builtin_shufflevector (r[k], r[k + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    for (int k = 0; k < 8; k += 4)
        for (int odd = 0; odd < 2; ++odd)
        {
            u[k + odd] = __builtin_shufflevector (t[k + odd], t[k + odd + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + odd + 2] = __builtin_shufflevector (t[k + odd], t[k + odd + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    for (int k = 0; k < 4; ++k)
    {
        r[k] = __builtin_shufflevector (u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[k + 4] = __builtin_shufflevector (u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// The signed products of the low 32 bits of each lane: a * b where both lie in
// the int32 range, in one instruction (a full 64-bit multiply is several on
// AVX2 and a slow one on AVX-512).
[[gnu::always_inline]] inline Lanes4 multiplyNarrow (Lanes4 a, Lanes4 b) noexcept
{
    return reinterpret_cast<Lanes4> (_mm256_mul_epi32 (reinterpret_cast<__m256i> (a), reinterpret_cast<__m256i> (b)));
}
[[gnu::always_inline]] inline Lanes8 multiplyNarrow (Lanes8 a, Lanes8 b) noexcept
{
    const __m512i product = _mm512_maskz_mul_epi32 (0xFF, reinterpret_cast<__m512i> (a), reinterpret_cast<__m512i> (b));
    return reinterpret_cast<Lanes8> (product);
}

// x * c for any x and c in 0..2^31-1, wrapping as the 64-bit product does:
// with x = high * 2^32 + low (low unsigned), x * c = low * c + (high * c) * 2^32,
// two 32 x 32-bit products; or the 64-bit lane multiply, where the source asks
// for it (kLaneMultiply, an AVX-512 source only).
[[gnu::always_inline]] inline Lanes4 multiplyByFactor (Lanes4 x, Lanes4 c) noexcept
{
    if constexpr (kLaneMultiply)
        return x * c;
    const __m256i wide = reinterpret_cast<__m256i> (x), factor = reinterpret_cast<__m256i> (c);
    const __m256i low = _mm256_mul_epu32 (wide, factor);
    const __m256i high = _mm256_mul_epi32 (_mm256_srli_epi64 (wide, 32), factor);
    return reinterpret_cast<Lanes4> (_mm256_add_epi64 (low, _mm256_slli_epi64 (high, 32)));
}
[[gnu::always_inline]] inline Lanes8 multiplyByFactor (Lanes8 x, Lanes8 c) noexcept
{
    if constexpr (kLaneMultiply)
        return x * c;
    const __m512i wide = reinterpret_cast<__m512i> (x), factor = reinterpret_cast<__m512i> (c);
    // (The masked forms: the plain ones start from an undefined register.)
    const __m512i low = _mm512_maskz_mul_epu32 (0xFF, wide, factor);
    const __m512i high = _mm512_maskz_mul_epi32 (0xFF, _mm512_maskz_srli_epi64 (0xFF, wide, 32), factor);
    return reinterpret_cast<Lanes8> (_mm512_maskz_add_epi64 (0xFF, low, _mm512_maskz_slli_epi64 (0xFF, high, 32)));
}

// x >> shift for lanes that are never negative: a logical shift, which AVX2
// has in one instruction (its 64-bit arithmetic shift takes three).
[[gnu::always_inline]] inline Lanes4 shiftDownNonNegative (Lanes4 x, int shift) noexcept
{
    return reinterpret_cast<Lanes4> (reinterpret_cast<UnsignedLanes4> (x) >> shift);
}
[[gnu::always_inline]] inline Lanes8 shiftDownNonNegative (Lanes8 x, int shift) noexcept
{
    return reinterpret_cast<Lanes8> (reinterpret_cast<UnsignedLanes8> (x) >> shift);
}

// The AVX-512 sources (those of eight lanes) run their four-lane vectors with
// AVX-512's instructions too.
constexpr bool kAvx512Source = kWidth == 8;

// AVX2 compares 64-bit lanes on one port only; its blend takes the sign bits,
// so the clamp tests the signs of limit - x and x + limit instead. AVX-512 has
// the 64-bit minimum and maximum, for four lanes too.
[[gnu::always_inline]] inline Lanes4 clampToSample (Lanes4 x) noexcept
{
    const Lanes4 limit = Lanes4 {} + kSampleLimit;
    if constexpr (kAvx512Source)
    {
        x = x < -limit ? -limit : x;
        return x > limit ? limit : x;
    }
    const __m256d high = reinterpret_cast<__m256d> (limit - x), low = reinterpret_cast<__m256d> (x + limit);
    const __m256d atMost = _mm256_blendv_pd (reinterpret_cast<__m256d> (x), reinterpret_cast<__m256d> (limit), high);
    return reinterpret_cast<Lanes4> (_mm256_blendv_pd (atMost, reinterpret_cast<__m256d> (-limit), low));
}
// AVX-512 has the 64-bit minimum and maximum.
[[gnu::always_inline]] inline Lanes8 clampToSample (Lanes8 x) noexcept
{
    const Lanes8 limit = Lanes8 {} + kSampleLimit;
    x = x < -limit ? -limit : x;
    return x > limit ? limit : x;
}

[[gnu::always_inline]] inline Lanes4 withinUnity (Lanes4 y) noexcept
{
    return (y >= -(kUnityQ24 - 1)) & (y <= kUnityQ24 - 1);
}
// AVX-512 compares unsigned 64-bit lanes: one comparison settles it, as in
// the scalar form.
[[gnu::always_inline]] inline Lanes8 withinUnity (Lanes8 y) noexcept
{
    return reinterpret_cast<UnsignedLanes8> (y + (kUnityQ24 - 1)) <= 2u * (kUnityQ24 - 1);
}

// The tone's blocks (AVX-512 only) in eight lanes. Between 32- and 64-bit
// lanes in one instruction each (left to itself, the compiler converts in
// halves).
[[gnu::always_inline]] inline Lanes8 widenSigned (Narrow8 v) noexcept
{
    return reinterpret_cast<Lanes8> (_mm512_maskz_cvtepi32_epi64 (0xFF, reinterpret_cast<__m256i> (v)));
}
[[gnu::always_inline]] inline UnsignedLanes8 widenUnsigned (UnsignedNarrow8 v) noexcept
{
    return reinterpret_cast<UnsignedLanes8> (_mm512_maskz_cvtepu32_epi64 (0xFF, reinterpret_cast<__m256i> (v)));
}
// The low 32 bits of each lane.
[[gnu::always_inline]] inline Narrow8 truncateLanes (Lanes8 v) noexcept
{
    return reinterpret_cast<Narrow8> (_mm512_maskz_cvtepi64_epi32 (0xFF, reinterpret_cast<__m512i> (v)));
}

// table[index] and table[index + 1] of each 32-bit lane, in one gather of
// 64-bit pairs (half the loads of two gathers).
struct Neighbours8
{
    Narrow8 at, next;
};
[[gnu::always_inline]] inline Neighbours8 gatherNeighbours (const int* table, Narrow8 index) noexcept
{
    const Lanes8 pairs =
        reinterpret_cast<Lanes8> (_mm512_i32gather_epi64 (reinterpret_cast<__m256i> (index), table, 4));
    return { truncateLanes (pairs), truncateLanes (pairs >> 32) };
}

// One bit per 32-bit lane of a mask; and whether any lane is set.
[[gnu::always_inline]] inline unsigned laneBits (Narrow8 mask) noexcept
{
    return static_cast<unsigned> (_mm256_movemask_ps (reinterpret_cast<__m256> (mask)));
}
[[gnu::always_inline]] inline bool anyLane (Narrow8 mask) noexcept
{
    return _mm256_movemask_epi8 (reinterpret_cast<__m256i> (mask)) != 0;
}

// Whether every lane of a mask is set.
[[gnu::always_inline]] inline bool allOf (Lanes4 mask) noexcept
{
    return _mm256_testc_si256 (reinterpret_cast<__m256i> (mask), _mm256_set1_epi64x (-1)) != 0;
}
[[gnu::always_inline]] inline bool allOf (Lanes8 mask) noexcept
{
    return _mm512_movepi64_mask (reinterpret_cast<__m512i> (mask)) == 0xFF;
}

// Whether |y| < kUnityQ24 in every lane: on AVX-512 the comparison's own
// mask register tells, without the lanes of a mask in between.
[[gnu::always_inline]] inline bool allWithinUnity (Lanes4 y) noexcept
{
    return allOf (withinUnity (y));
}
[[gnu::always_inline]] inline bool allWithinUnity (Lanes8 y) noexcept
{
    const __m512i offset = reinterpret_cast<__m512i> (y + (kUnityQ24 - 1));
    return _mm512_cmple_epu64_mask (offset, _mm512_set1_epi64 (2 * (kUnityQ24 - 1))) == 0xFF;
}

// A generator's 32-bit state in a 64-bit lane: the lanes kept within
// 0..2^32-1, and read as signed 32-bit values.
template <typename V>
[[gnu::always_inline]] inline V keepLow32 (V x) noexcept
{
    return x & 0xFFFFFFFF;
}
template <typename V>
[[gnu::always_inline]] inline V signedLow32 (V x) noexcept
{
    return (x << 32) >> 32;
}

#include "../dsp/SampleKernels.inl"
