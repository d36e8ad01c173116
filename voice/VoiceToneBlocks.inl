// The tone's blocks of eight samples, included by the AVX-512 source (inside
// its namespace and target, after the vocabulary), so that the compiler works
// out every vector operation for the registers it will run on.

static_assert (kWidth == 8, "the tone's blocks are eight samples wide");

// The samples of a block: the compiler's vector types, whose operators act lane by lane
// with the scalar code's arithmetic (conversions truncate as the scalar casts do).
typedef int32_t I32 __attribute__ ((vector_size (4 * kWidth)));
typedef uint32_t U32 __attribute__ ((vector_size (4 * kWidth)));
typedef int64_t I64 __attribute__ ((vector_size (8 * kWidth)));
typedef uint64_t U64 __attribute__ ((vector_size (8 * kWidth)));

template <typename To, typename From>
[[gnu::always_inline]] inline To as (From v) noexcept
{
    constexpr bool kWiden = sizeof (To) == 2 * sizeof (From), kNarrow = 2 * sizeof (To) == sizeof (From);
    if constexpr (kWiden && std::is_same_v<From, I32>)
        return (To) widenSigned (v);
    else if constexpr (kWiden && std::is_same_v<From, U32>)
        return (To) widenUnsigned (v);
    else if constexpr (kNarrow)
        return (To) truncateLanes ((I64) v);
    else
        return __builtin_convertvector(v, To);
}

// mask ? a : b, lane by lane, for a mask of all ones or all zeros per lane (as
// comparisons give), of any lane width.
template <typename V, typename Mask>
[[gnu::always_inline]] inline V select (Mask mask, V a, V b) noexcept
{
    const V m = (V) mask;
    return (a & m) | (b & ~m);
}

// table[index] and table[index + 1] of each lane.
template <typename T>
[[gnu::always_inline]] inline auto gatherNeighbours (const T* table, U32 index) noexcept
{
    using Result = std::conditional_t<std::is_signed_v<T>, I32, U32>;
    struct Neighbours
    {
        Result at, next;
    };
    const Neighbours8 pair = gatherNeighbours (reinterpret_cast<const int*> (table), (I32) index);
    return Neighbours { (Result) pair.at, (Result) pair.next };
}

template <typename V>
[[gnu::always_inline]] inline V load (const int32_t* row) noexcept
{
    I32 v;
    std::memcpy (&v, row, sizeof v);
    return as<V> (v);
}

[[gnu::always_inline]] inline I64 load (const int64_t* row) noexcept
{
    I64 v;
    std::memcpy (&v, row, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store (int64_t* row, I64 v) noexcept
{
    std::memcpy (row, &v, sizeof v);
}

// The product of two values that lie in 0..2^32-1, in one instruction.
[[gnu::always_inline]] inline U64 multiplyUnsigned32 (U64 a, U64 b) noexcept
{
    return (U64) multiplyLow32 ((I64) a, (I64) b);
}

// The phases of a block's samples: each sample's is the running phase plus the
// increments of the samples before it in the block (wrapping as the scalar
// unsigned additions do). Moves phase past the block.
template <typename U>
[[gnu::always_inline]] inline U phasesOf (uint32_t& phase, U inc) noexcept
{
    const U zero {};
    U sum = inc + __builtin_shufflevector (inc, zero, 8, 0, 1, 2, 3, 4, 5, 6);
    sum += __builtin_shufflevector (sum, zero, 8, 9, 0, 1, 2, 3, 4, 5);
    sum += __builtin_shufflevector (sum, zero, 8, 9, 10, 11, 0, 1, 2, 3);
    const U phases = phase + (sum - inc);
    phase += sum[kWidth - 1];
    return phases;
}

// sine() of a block's phases.
[[gnu::always_inline]] inline I32 sineOf (const int32_t* table, U32 x) noexcept
{
    const U32 i = x >> 20;
    const I32 f = as<I32> ((x >> 8) & 4095u);
    const auto [a, b] = gatherNeighbours (table, i);
    return a + (((b - a) * f) >> 12);
}

// Where polyBlep (x, inc) may not be zero (a superset is harmless: those
// samples go to the scalar code).
[[gnu::always_inline]] inline I32 nearEdge (U32 x, U32 inc) noexcept
{
    return (x < inc) | ((0u - x) < inc);
}

// pitchToIncrement of a block's pitches; the lanes of an octave past the table's
// reach (absurd pitches) take the scalar conversion.
[[gnu::always_inline]] inline U32 incrementLanes (const uint32_t* exp2, I64 pitch, uint32_t base) noexcept
{
    const I64 limited = select (pitch < 0, I64 {}, select (pitch > INT32_MAX, I64 {} + INT32_MAX, pitch));
    const I32 np = as<I32> (limited);
    const U32 i = as<U32> (np >> 4) & 4095u;
    const U32 f = as<U32> (np) & 15u;
    // A pitch that moves slowly (a bend's tail) keeps a whole block within
    // one entry of the table: two loads then serve every lane.
    U32 e0, e1;
    if (laneBits (as<I32> (i == i[0])) == 0xFFu)
    {
        e0 = U32 {} + exp2[i[0]];
        e1 = U32 {} + exp2[i[0] + 1];
    }
    else
    {
        const auto neighbours = gatherNeighbours (exp2, i);
        e0 = neighbours.at;
        e1 = neighbours.next;
    }
    const U32 v = e0 + (((e1 - e0) * f) >> 4);
    const I32 octave = np >> 16;
    if (anyLane (octave >= 30))
    {
        U32 inc;
        for (int k = 0; k < kWidth; ++k)
            inc[k] = pitchToIncrement (exp2, np[k], base);
        return inc;
    }
    const U64 w = multiplyUnsigned32 (as<U64> (v), U64 {} + base) >> as<U64> (30 - octave);
    return as<U32> (select (w > kMaxIncrement, U64 {} + kMaxIncrement, w));
}

template <typename Mask>
[[gnu::always_inline]] inline Mask eitherOf (Mask a, Mask b) noexcept
{
    return a | b;
}

// The tone's value types for the shared waves.
struct ToneBlock
{
    using Phase = U32;
    using Sample = I32;
    using Wide = I64;
    using WidePhase = U64;
};

#include "ToneWaves.inl"

// The wave of a block's phases (waveSample's arithmetic); marks in needsScalar the
// lanes whose edge correction the scalar code must add.
template <int kWave>
[[gnu::always_inline]] inline I32 waveLanes (const VoiceParams& p, const int32_t* sineTable, U32 x, U32 inc,
                                             I32& needsScalar) noexcept
{
    return plainWave<kWave, ToneBlock> (p, sineTable, x, inc, needsScalar);
}

// The entry point of this instruction set (renderToneInVectors' arithmetic).
template <int kWave, bool kBendMoves, bool kLayers>
[[gnu::noinline]] int renderBlocks (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                                    SourceSignals& out, ToneState& state) noexcept
{
    const SharedTables& tables = *call.tables;
    const int32_t* sineTable = tables.sine;
    const bool overtoneOn = kLayers && p.overtoneDepth > 0, skinOn = kLayers && p.skinLevel > 0;
    const int64_t toneLevel = p.toneLevel;

    if (! kBendMoves && call.tonePitch != call.lastTonePitch)
    {
        // A fixed pitch: the increments once, as the scalar pass takes them.
        call.lastTonePitch = call.tonePitch;
        call.lastToneInc = pitchToIncrement (tables.exp2, nonNegativePitch (call.tonePitch), p.pitchIncrementBase);
        if (overtoneOn)
            call.lastOvertoneInc = overtoneIncrement (p, call.lastToneInc);
        if (skinOn)
            call.lastSkinInc = skinIncrement (p, call.lastToneInc);
    }

    // The samples whose edge correction the scalar code adds, block by block:
    // put right after the blocks, so that the loop over the blocks takes no
    // branch on them (on a bright sound about every other block has one, at
    // random).
    struct EdgeBlock
    {
        U32 x, inc, skinX, skinInc;
    };
    EdgeBlock edgeBlocks[kVoiceChunk / kWidth];
    unsigned edgeLanes[kVoiceChunk / kWidth];
    constexpr bool kEdges = kWave == kWaveSaw || kWave == kWavePulse;

    uint32_t phase = state.phase, overtone = state.overtone, skin = state.skin;
    int i = from;
    for (; i + kWidth <= to; i += kWidth)
    {
        I64 pitch {};
        U32 inc {}, overtoneInc {}, skinInc {};
        if constexpr (kBendMoves)
        {
            pitch = call.tonePitch + ((load (e.bend + i) * call.bendAmount) >> 30);
            if (allOf (pitch == I64 {} + call.lastTonePitch))
            {
                // The bend's tail is below one pitch step: the increments the
                // last sample left, as the scalar pass keeps them.
                inc = U32 {} + call.lastToneInc;
                overtoneInc = U32 {} + call.lastOvertoneInc;
                skinInc = U32 {} + call.lastSkinInc;
            }
            else
            {
                inc = incrementLanes (tables.exp2, pitch, p.pitchIncrementBase);
                if (overtoneOn)
                    overtoneInc = as<U32> (multiplyNarrow (as<I64> (inc), I64 {} + p.overtoneRatio) >> 16);
                if (skinOn)
                {
                    const U64 wide =
                        multiplyUnsigned32 (as<U64> (inc), U64 {} + static_cast<uint32_t> (p.skinRatio)) >> 16;
                    skinInc = as<U32> (select (wide > kMaxIncrement, U64 {} + kMaxIncrement, wide));
                }
            }
        }
        else
        {
            inc = U32 {} + call.lastToneInc;
            overtoneInc = U32 {} + call.lastOvertoneInc;
            skinInc = U32 {} + call.lastSkinInc;
        }
        const I64 ampEnv = load<I64> (e.amp + i);

        I64 pm {};
        if (overtoneOn)
        {
            const U32 overtonePhases = phasesOf (overtone, overtoneInc);
            // The depth lies below 0.45 * 2^32 and the envelope in 0..2^30, so the
            // product's depth is below 2^31.
            const I64 depth = as<I64> (multiplyUnsigned32 (as<U64> (ampEnv), U64 {} + p.overtoneDepth) >> 30);
            pm = multiplyNarrow (depth, as<I64> (sineOf (sineTable, overtonePhases))) >> 24;
        }
        const U32 x = phasesOf (phase, inc) + as<U32> (pm);
        I32 needsScalar {};
        I64 raw = as<I64> (waveLanes<kWave> (p, sineTable, x, inc, needsScalar));
        U32 skinPhases {};
        if (skinOn)
        {
            skinPhases = phasesOf (skin, skinInc);
            raw += multiplyNarrow (I64 {} + p.skinLevel,
                                   as<I64> (waveLanes<kWave> (p, sineTable, skinPhases, skinInc, needsScalar)))
                   >> 24;
        }
        if constexpr (kEdges)
        {
            const int block = (i - from) / kWidth;
            edgeBlocks[block] = { x, inc, skinPhases, skinInc };
            edgeLanes[block] = laneBits (needsScalar);
        }

        const I64 toneOut = atNarrowLevelAndEnvelope (raw, I64 {} + toneLevel, ampEnv);
        store (out.raw + i, raw);
        store (out.tone + i, toneOut);

        if constexpr (kBendMoves)
        {
            call.lastTonePitch = pitch[kWidth - 1];
            call.lastToneInc = inc[kWidth - 1];
            if (overtoneOn)
                call.lastOvertoneInc = overtoneInc[kWidth - 1];
            if (skinOn)
                call.lastSkinInc = skinInc[kWidth - 1];
        }
    }

    state.phase = phase;
    state.overtone = overtone;
    state.skin = skin;

    if constexpr (kEdges)
        for (int block = 0; block < (i - from) / kWidth; ++block)
            for (unsigned lanes = edgeLanes[block]; lanes != 0; lanes &= lanes - 1)
            {
                const int k = __builtin_ctz (lanes);
                const EdgeBlock& b = edgeBlocks[block];
                int64_t exact = waveSample<kWave> (p, sineTable, b.x[k], b.inc[k]);
                if (skinOn)
                    exact +=
                        (int64_t { p.skinLevel } * waveSample<kWave> (p, sineTable, b.skinX[k], b.skinInc[k])) >> 24;
                const int n = from + block * kWidth + k;
                out.raw[n] = exact;
                out.tone[n] = kavorex::atNarrowLevelAndEnvelope<int64_t> (exact, toneLevel, e.amp[n]);
            }

    if (call.tracksPeaks)
    {
        I64 peaks {};
        for (int n = from; n < i; n += kWidth)
        {
            const I64 toneOut = load (out.tone + n);
            I64 magnitude = select (toneOut < 0, -toneOut, toneOut);
            magnitude = select (magnitude > INT32_MAX, I64 {} + INT32_MAX, magnitude);
            peaks = select (magnitude > peaks, magnitude, peaks);
        }
        for (int k = 0; k < kWidth; ++k)
            if (peaks[k] > state.peak)
                state.peak = static_cast<int32_t> (peaks[k]);
    }
    return i;
}
