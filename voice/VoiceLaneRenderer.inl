// The lane renderer's body, included by each instruction set's source (inside
// its namespace and target, after the vocabulary), so that the compiler works
// out every vector operation for the registers it will run on: helpers
// compiled for the default target split the wide comparisons and selects into
// one scalar step per lane before they are inlined.

#include "VoiceEnvelopeLanes.inl"

// The lane renderer for groups of W voices: W is the number of 64-bit lanes in
// the instruction set's widest register (4 for AVX2, 8 for AVX-512).
template <int W>
struct LaneRenderer
{
    using Lanes = typename LaneVectors<W>::Wide;
    using Narrow = typename LaneVectors<W>::Narrow;
    using Marks = typename LaneVectors<W>::Marks;
    static constexpr int kLanes = W;

    [[gnu::always_inline]] static Lanes splat (int64_t x) noexcept { return Lanes {} + x; }

    [[gnu::always_inline]] static Lanes load (const int64_t* row) noexcept
    {
        Lanes v;
        std::memcpy (&v, row, sizeof v);
        return v;
    }

    [[gnu::always_inline]] static Lanes load (const int32_t* row) noexcept
    {
        Narrow v;
        std::memcpy (&v, row, sizeof v);
        return widen (v);
    }

    // All ones where a voice marked the row.
    [[gnu::always_inline]] static Lanes marked (const int8_t* row) noexcept
    {
        Marks v;
        std::memcpy (&v, row, sizeof v);
        return widen (v) != 0;
    }

    [[gnu::always_inline]] static void store (int64_t* row, Lanes v) noexcept { std::memcpy (row, &v, sizeof v); }

    // The memories of the filters and shaping stages of the voices in a group, one
    // lane each, in 64 bits (the scalar code's products are 64-bit).
    struct LaneMemory
    {
        Lanes noiseIc1, noiseIc2, secondIc1, secondIc2, filterIc1, filterIc2;
        // The filters' coefficients in force.
        Lanes noiseA1, noiseA2, noiseA3, noiseK, secondA1, secondA2, secondA3;
        Lanes filterA1, filterA2, filterA3, filterK;
        ShapingMemory<Lanes> shaping;
        OutputMemory<Lanes> output;
        Lanes voiceGain;
        Lanes rng, drawsNoise; // the random generators of voices whose white noise the lanes draw
        Lanes fadesOut;        // all ones where the voice fades
        Lanes filled;          // samples that reach the shaping stages
        Lanes added;           // samples added to the buses
        // Whether any voice of the group fades, or keeps its peaks for the
        // monitor: the others skip that work.
        bool anyFades, anyTracksPeaks;
        // Where a group keeps peaks, the noise and the output of each sample
        // (the output before its fade) for the monitored voice's peaks:
        // storing them costs less than a running peak in every lane.
        Lanes* noiseRows;
        Lanes* outRows;
    };

    // One state-variable filter step; the memories move only where run is set.
    // Every filter here takes a voice's own signals, within
    // kVoiceFilterInputLimit, so its products have 32-bit factors.
    [[gnu::always_inline]] static SvfTaps<Lanes> svfLanes (Lanes a1, Lanes a2, Lanes a3, Lanes x, Lanes& ic1,
                                                           Lanes& ic2, Lanes run) noexcept
    {
        const SvfTaps<Lanes> taps = svfTaps<true> (a1, a2, a3, ic1, ic2, x);
        ic1 = run ? taps.nextIc1 : ic1;
        ic2 = run ? taps.nextIc2 : ic2;
        return taps;
    }

    // The noise filter of every lane for sample i, by the shared filter type.
    // A coefficient in force, taken from its row where a voice renewed it at
    // sample i (kRenewals: some voice of the group renewed some in the chunk).
    // (A voice renews at most every eight samples, so most samples have no
    // renewal at all and skip the selects.)
    template <bool kRenewals>
    [[gnu::always_inline]] static void renew (Lanes& coefficient, const LaneSources& s, const int32_t* row,
                                              int i) noexcept
    {
        if constexpr (kRenewals)
        {
            uint64_t anyMarks;
            static_assert (sizeof anyMarks == sizeof s.coefsRenewed[i]);
            std::memcpy (&anyMarks, s.coefsRenewed[i], sizeof anyMarks);
            if (anyMarks != 0)
                coefficient = marked (s.coefsRenewed[i]) ? load (row) : coefficient;
        }
    }

    template <int kType, bool kRenewals>
    [[gnu::always_inline]] static Lanes noiseLanes (const VoiceParams& p, const LaneSources& s, LaneMemory& m,
                                                    int i) noexcept
    {
        const Lanes env = load (s.noiseEnv[i]);
        const Lanes run = env > 0;
        // White noise (as nextWhite draws it) for the voices that leave it to
        // the lanes, drawn where their noise runs; the others left their samples.
        const Lanes next = nextWhiteState (m.rng);
        m.rng = (run & m.drawsNoise) != 0 ? next : m.rng;
        const Lanes x = m.drawsNoise != 0 ? white (next) : load (s.noiseIn[i]);
        renew<kRenewals> (m.noiseA1, s, s.noiseA1[i], i);
        renew<kRenewals> (m.noiseA2, s, s.noiseA2[i], i);
        renew<kRenewals> (m.noiseA3, s, s.noiseA3[i], i);
        const SvfTaps<Lanes> first = svfLanes (m.noiseA1, m.noiseA2, m.noiseA3, x, m.noiseIc1, m.noiseIc2, run);
        Lanes filtered;
        if constexpr (kType == kNoiseLp24)
        {
            renew<kRenewals> (m.secondA1, s, s.secondA1[i], i);
            renew<kRenewals> (m.secondA2, s, s.secondA2[i], i);
            renew<kRenewals> (m.secondA3, s, s.secondA3[i], i);
            filtered = svfLanes (m.secondA1, m.secondA2, m.secondA3, first.low, m.secondIc1, m.secondIc2, run).low;
        }
        else if constexpr (kType == kNoiseLp12)
        {
            filtered = first.low;
        }
        else
        {
            renew<kRenewals> (m.noiseK, s, s.noiseK[i], i);
            const Lanes scaledBand = svfScaledBand<true> (m.noiseK, first.band);
            if constexpr (kType == kNoiseBp)
                filtered = scaledBand;
            else
                filtered = svfHighPass (x, scaledBand, first.low);
        }
        Lanes noise = atNarrowLevelAndEnvelope (filtered, splat (p.noiseLevel), env);
        noise = run ? noise : 0;
        if (m.anyTracksPeaks)
            m.noiseRows[i] = noise;
        return noise;
    }

    template <int kType, bool kRenewals>
    [[gnu::always_inline]] static Lanes filterLanes (const LaneSources& s, LaneMemory& m, int i, Lanes x) noexcept
    {
        renew<kRenewals> (m.filterA1, s, s.filterA1[i], i);
        renew<kRenewals> (m.filterA2, s, s.filterA2[i], i);
        renew<kRenewals> (m.filterA3, s, s.filterA3[i], i);
        const SvfTaps<Lanes> out =
            svfLanes (m.filterA1, m.filterA2, m.filterA3, x, m.filterIc1, m.filterIc2, i < m.filled);
        if constexpr (kType == kFilterLp)
            return out.low;
        renew<kRenewals> (m.filterK, s, s.filterK[i], i);
        const Lanes scaledBand = svfScaledBand<true> (m.filterK, out.band);
        if constexpr (kType == kFilterBp)
            return scaledBand;
        else
            return svfHighPass (x, scaledBand, out.low);
    }

    // Noise filter, voice filter and click for the chunk: the voice sums.
    template <int kNoiseFilter, int kFilter, bool kRenewals>
    [[gnu::always_inline]] static void sumLanes (const VoiceParams& p, const LaneSources& s, LaneMemory& memory,
                                                 int count, Lanes* sums) noexcept
    {
        // The memories in a local copy, kept in registers: the stores of the loop
        // could otherwise alias them, and each sample would reload them.
        LaneMemory m = memory;
        for (int i = 0; i < count; ++i)
        {
            Lanes sum = load (s.tone[i]);
            if (kNoiseFilter >= 0)
                sum += noiseLanes < kNoiseFilter < 0 ? 0 : kNoiseFilter, kRenewals > (p, s, m, i);
            if constexpr (kFilter != kFilterOff)
                sum = filterLanes<kFilter, kRenewals> (s, m, i, sum);
            sums[i] = sum + load (s.click[i]);
        }
        memory = m;
    }

    // Whether the noise filter runs in the chunk: where no lane's noise runs,
    // it would keep every memory as it is.
    static bool noiseFilterRuns (const VoiceParams& p, bool noiseRuns) noexcept
    {
        return p.noiseLevel > 0 && noiseRuns;
    }

    // The settings are shared, so each combination of filter types is its own
    // loop; without renewals in the chunk the coefficients stay as the voices
    // held them.
    [[gnu::always_inline]] static void sumLanes (const VoiceParams& p, const LaneSources& s, LaneMemory& m, int count,
                                                 bool noiseRuns, bool renewals, Lanes* sums) noexcept
    {
        const auto run = [&](auto noiseFilter, auto filter, auto renewalsCase) __attribute__ ((always_inline))
        {
            sumLanes<decltype (noiseFilter)::value, decltype (filter)::value, decltype (renewalsCase)::value> (
                p, s, m, count, sums);
        };
        const OneOf<kFilterOff, kFilterLp, kFilterBp, kFilterHp> filter { p.filterType };
        if (noiseFilterRuns (p, noiseRuns))
            withCases (run, OneOf<kNoiseLp24, kNoiseLp12, kNoiseBp, kNoiseHp> { p.noiseFilter }, filter, renewals);
        else
            withCases (run, OneOf<-1> {}, filter, renewals);
    }

    // One signal of the group's voices, from each voice's own slot into the
    // sample-major rows: W samples at a time through a transpose.
    [[gnu::always_inline]] static void signalRows (const VoiceSignalSlot* slots,
                                                   int64_t (SourceSignals::*signal)[kVoiceChunk], int count,
                                                   LaneSources::Row64* rows) noexcept
    {
        int i = 0;
        for (; i + W <= count; i += W)
        {
            Lanes block[W];
            for (int l = 0; l < W; ++l)
                block[l] = load ((slots[l].signals.*signal) + i);
            transposeBlock (block);
            for (int k = 0; k < W; ++k)
                store (rows[i + k], block[k]);
        }
        for (; i < count; ++i)
            for (int l = 0; l < W; ++l)
                rows[i][l] = (slots[l].signals.*signal)[i];
    }

    // The DC blocker, gain, fade and pan (outputChunk): each voice's additions
    // to the buses (0 for samples not added), one column per lane; kDriven:
    // the drive too, where it is the only shaping stage.
    template <bool kDriven>
    [[gnu::always_inline]] static void outputLanes (const VoiceParams& p, const LaneSources& s, LaneMemory& m,
                                                    int count, const Lanes* sums, VoiceLaneScratch& scratch) noexcept
    {
        const Lanes fadesOut = m.fadesOut;
        const bool anyTracksPeaks = m.anyTracksPeaks;
        Lanes* const outRows = m.outRows;
        outputChunk (
            p, m.output, m.voiceGain, m.filled, m.added, std::bool_constant<kDriven> {}, m.anyFades,
            p.panLeft == p.panRight, count, sums,
            [&](int i, Lanes out) __attribute__ ((always_inline)) {
                if (anyTracksPeaks)
                    outRows[i] = out;
            },
            [&](int i, Lanes out)
                __attribute__ ((always_inline)) { return fadesOut != 0 ? atGainQ15 (out, load (s.fade[i])) : out; },
            [&](int i, Lanes toLeft, Lanes toRight) __attribute__ ((always_inline)) {
                store (scratch.outLeft[i], toLeft);
                store (scratch.outRight[i], toRight);
            });
    }

    // The coefficients a voice holds before its sources run for the chunk: those
    // in force until its first renewal.
    static void loadCoefficients (LaneMemory& m, int l, const Voice& v) noexcept
    {
        m.noiseA1[l] = v.noiseFilterCoefs[0].a1;
        m.noiseA2[l] = v.noiseFilterCoefs[0].a2;
        m.noiseA3[l] = v.noiseFilterCoefs[0].a3;
        m.noiseK[l] = v.noiseFilterCoefs[0].k;
        m.secondA1[l] = v.noiseFilterCoefs[1].a1;
        m.secondA2[l] = v.noiseFilterCoefs[1].a2;
        m.secondA3[l] = v.noiseFilterCoefs[1].a3;
        m.filterA1[l] = v.filterCoefs.a1;
        m.filterA2[l] = v.filterCoefs.a2;
        m.filterA3[l] = v.filterCoefs.a3;
        m.filterK[l] = v.filterCoefs.k;
    }

    static void loadLane (LaneMemory& m, int l, const Voice& v, const VoiceCall& call, int filled,
                          bool fadedOut) noexcept
    {
        m.noiseIc1[l] = v.noiseFilterState[0].ic1;
        m.noiseIc2[l] = v.noiseFilterState[0].ic2;
        m.secondIc1[l] = v.noiseFilterState[1].ic1;
        m.secondIc2[l] = v.noiseFilterState[1].ic2;
        m.filterIc1[l] = v.filterState.ic1;
        m.filterIc2[l] = v.filterState.ic2;
        m.shaping.ratePhase[l] = v.ratePhase;
        m.shaping.rateHold[l] = v.rateHold;
        m.shaping.vintageLow[l] = v.vintageLow;
        m.shaping.lofiCount[l] = v.lofiCount;
        m.shaping.lofiHold[l] = v.lofiHold;
        m.output.dcIn[l] = v.dcIn;
        m.output.dcOut[l] = v.dcOut;
        m.voiceGain[l] = call.voiceGain;
        m.rng[l] = v.rng;
        m.drawsNoise[l] = call.noiseDrawnInLanes ? -1 : 0;
        m.fadesOut[l] = call.fadesOut ? -1 : 0;
        m.anyFades |= call.fadesOut;
        m.anyTracksPeaks |= call.tracksPeaks;
        m.filled[l] = filled;
        m.added[l] = fadedOut ? filled - 1 : filled;
    }

    static void storeLane (const LaneMemory& m, int l, Voice& v, const VoiceCall& call) noexcept
    {
        v.noiseFilterState[0] = { static_cast<int32_t> (m.noiseIc1[l]), static_cast<int32_t> (m.noiseIc2[l]) };
        v.noiseFilterState[1] = { static_cast<int32_t> (m.secondIc1[l]), static_cast<int32_t> (m.secondIc2[l]) };
        v.filterState = { static_cast<int32_t> (m.filterIc1[l]), static_cast<int32_t> (m.filterIc2[l]) };
        v.ratePhase = m.shaping.ratePhase[l];
        v.rateHold = m.shaping.rateHold[l];
        v.vintageLow = m.shaping.vintageLow[l];
        v.lofiCount = static_cast<int32_t> (m.shaping.lofiCount[l]);
        v.lofiHold = m.shaping.lofiHold[l];
        v.dcIn = m.output.dcIn[l];
        v.dcOut = m.output.dcOut[l];
        if (call.noiseDrawnInLanes)
            v.rng = static_cast<uint32_t> (m.rng[l]);
    }

    // The running peak of lane l over rows[0..count-1].
    static int32_t lanePeak (const Lanes* rows, int l, int count, int32_t peak) noexcept
    {
        int64_t running = peak;
        for (int i = 0; i < count; ++i)
            running = peakWith<int64_t> (running, rows[i][l]);
        return static_cast<int32_t> (running);
    }

    // A group's additions to one channel's bus, each voice's in turn, saturating
    // as the voices rendered one after another add: the bus values of W samples
    // side by side (the additions through a transpose), so that the chain of
    // dependent clamps through the voices serves W samples at once.
    [[gnu::always_inline]] static void addGroupToBus (const int64_t (*additions)[kVoiceLanes], int count,
                                                      int64_t* bus) noexcept
    {
        int i = 0;
        for (; i + W <= count; i += W)
        {
            Lanes block[W];
            for (int k = 0; k < W; ++k)
                block[k] = load (additions[i + k]);
            transposeBlock (block);
            Lanes sum = load (bus + i);
            for (int k = 0; k < W; ++k)
                sum = clampToSample (sum + block[k]);
            store (bus + i, sum);
        }
        for (; i < count; ++i)
            for (int l = 0; l < W; ++l)
                bus[i] = clampSample (bus[i] + additions[i][l]);
    }

    // What a voice's noise pass learns of its noise envelope through the chunk
    // (VoiceCall::noiseThroughChunk): known only for a voice in its plain
    // decay whose noise the lanes draw and whose click is silent, the case the
    // pass takes without reading the envelope.
    static NoiseThroughChunk steadyNoise (bool noiseDrawn, const LaneEnvelopeUse& use) noexcept
    {
        return use.ready && noiseDrawn && ! use.sideMoves ? use.noise : NoiseThroughChunk::Unknown;
    }

    // One chunk of a group of up to W voices (voices[members[l]] in lane l), whose
    // additions go to the buses after the groups before it: each voice's
    // sources (from the envelope lanes where its envelopes decay plainly), then
    // the filters and shaping stages side by side. bothBuses: the right bus
    // takes its own additions; without it the buses are the same and the pan
    // centred, so the left's serve both.
    static void renderGroup (const VoiceParams& p, const int32_t* pitchTable, Voice* const* voices, VoiceCall* calls,
                             const int* members, int used, int n, bool bothBuses, VoiceLaneScratch& scratch) noexcept
    {
        LaneSources& s = scratch.sources;
        LaneMemory m {};
        bool noiseRuns = false, renewals = false;
        std::memset (s.coefsRenewed, 0, sizeof s.coefsRenewed[0] * static_cast<size_t> (n));
        LaneEnvelopeUse envelopes[kLanes];
        EnvelopeLanes<W>::run (p, voices, calls, members, used, n, scratch.envelopes, s, envelopes);
        // A voice in its plain decay draws random numbers only for its noise,
        // unless its click is noise too.
        const bool noiseDrawn = p.noiseType == kNoiseWhite && p.clickType != kClickNoise;
        bool noiseRead = false;
        for (int l = 0; l < used; ++l)
            noiseRead |= envelopes[l].ready && steadyNoise (noiseDrawn, envelopes[l]) == NoiseThroughChunk::Unknown;
        EnvelopeLanes<W>::spread (scratch.envelopes, n, envelopes, used, noiseRead, scratch.voiceEnvelopes);
        for (int l = 0; l < used; ++l)
        {
            Voice& voice = *voices[members[l]];
            VoiceCall& call = calls[members[l]];
            loadCoefficients (m, l, voice);
            call.noiseInLanes = call.coefsRenewedInLanes = false;
            call.noiseDrawnInLanes = envelopes[l].ready && noiseDrawn;
            call.noiseThroughChunk = steadyNoise (noiseDrawn, envelopes[l]);
            bool fadedOut = false;
            int filled = n;
            if (envelopes[l].ready)
                voice.renderSourcesFromEnvelopes (p, pitchTable, call, n, scratch.voiceEnvelopes[l].envelopes,
                                                  envelopes[l].bendMoves, envelopes[l].sideMoves, s, l);
            else
                filled = voice.renderSources<true> (p, pitchTable, call, n, nullptr, nullptr, &s, l, fadedOut);
            noiseRuns |= call.noiseInLanes;
            renewals |= call.coefsRenewedInLanes;
            loadLane (m, l, voice, call, filled, fadedOut);
        }
        for (int l = used; l < kLanes; ++l)
        {
            SourceSignals& silent = s.signalSlots[l].signals;
            std::fill (silent.tone, silent.tone + n, 0);
            std::fill (silent.click, silent.click + n, 0);
            for (int i = 0; i < n; ++i)
                s.noiseIn[i][l] = s.noiseEnv[i][l] = 0;
        }
        signalRows (s.signalSlots, &SourceSignals::tone, n, s.tone);
        signalRows (s.signalSlots, &SourceSignals::click, n, s.click);

        Lanes sums[kVoiceChunk], noiseRows[kVoiceChunk], outRows[kVoiceChunk];
        m.noiseRows = noiseRows;
        m.outRows = outRows;
        sumLanes (p, s, m, n, noiseRuns, renewals, sums);
        if (driveIsTheOnlyShaping (p))
        {
            outputLanes<true> (p, s, m, n, sums, scratch);
        }
        else
        {
            shapeChunk (p, m.shaping, m.filled, n, sums);
            outputLanes<false> (p, s, m, n, sums, scratch);
        }
        addGroupToBus (scratch.outLeft, n, scratch.busLeft);
        if (bothBuses)
            addGroupToBus (scratch.outRight, n, scratch.busRight);

        for (int l = 0; l < used; ++l)
        {
            Voice& voice = *voices[members[l]];
            storeLane (m, l, voice, calls[members[l]]);
            if (calls[members[l]].tracksPeaks)
            {
                if (noiseFilterRuns (p, noiseRuns))
                    voice.noiseMax = lanePeak (noiseRows, l, n, voice.noiseMax);
                voice.outMax = lanePeak (outRows, l, static_cast<int> (m.filled[l]), voice.outMax);
            }
        }
    }

    [[gnu::always_inline]] static void renderLanes (Voice* const* voices, int voiceCount, const VoiceParams& params,
                                                    const int32_t* pitchTable, int32_t* left, int32_t* right, int count,
                                                    VoiceLaneScratch& scratch) noexcept
    {
        // A local copy of the settings: nothing written below can alias it.
        const VoiceParams p = params;
        constexpr int kMaxVoices = kLaneVoicesMax;
        voiceCount = std::min (voiceCount, kMaxVoices);
        VoiceCall calls[kMaxVoices];
        for (int v = 0; v < voiceCount; ++v)
            calls[v] = voices[v]->beginCall (p);

        for (int done = 0; done < count;)
        {
            const int n = std::min (count - done, kVoiceChunk);
            int sounding[kMaxVoices];
            int soundingCount = 0;
            for (int v = 0; v < voiceCount; ++v)
                if (! calls[v].ended)
                    sounding[soundingCount++] = v;
            if (soundingCount == 0)
                break;
            // A centred pan adds the same to both buses: where they are the same
            // too (as for a centred mix), one bus serves both.
            const bool bothBuses = p.panLeft != p.panRight || ! std::equal (left + done, left + done + n, right + done);
            std::copy (left + done, left + done + n, scratch.busLeft);
            if (bothBuses)
                std::copy (right + done, right + done + n, scratch.busRight);

            for (int first = 0; first < soundingCount; first += kLanes)
            {
                const int used = std::min (kLanes, soundingCount - first);
                // Four voices or fewer run in half-width vectors: AVX-512 issues
                // more of those per cycle, and the empty lanes cost nothing.
                if constexpr (W == 8)
                    if (used <= 4)
                    {
                        LaneRenderer<4>::renderGroup (p, pitchTable, voices, calls, sounding + first, used, n,
                                                      bothBuses, scratch);
                        continue;
                    }
                renderGroup (p, pitchTable, voices, calls, sounding + first, used, n, bothBuses, scratch);
            }

            const int64_t* rightBus = bothBuses ? scratch.busRight : scratch.busLeft;
            for (int i = 0; i < n; ++i)
            {
                left[done + i] = static_cast<int32_t> (scratch.busLeft[i]);
                right[done + i] = static_cast<int32_t> (rightBus[i]);
            }
            done += n;
        }

        for (int v = 0; v < voiceCount; ++v)
            voices[v]->endCall (calls[v], count);
    }
};
