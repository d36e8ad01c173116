// The envelopes of a group's voices side by side, included by
// VoiceLaneRenderer.inl (under each instruction set's target, after the lane
// types). Each voice's envelopes are chains of dependent multiplies, one step
// per sample; with one voice per lane, one chain serves the whole group.
//
// Only the plain decay runs here: a voice in the amplitude's decay, not
// released, its noise past the attack, no repeat to come and no fade. The
// envelope pass would then step the same decays on every sample of the chunk
// and nothing else would happen, unless an envelope finishes: a lane where
// that happens is handed back, and the voice's own pass works the chunk out
// from its unchanged state.

// What the envelope lanes leave for one voice of the group.
struct LaneEnvelopeUse
{
    bool ready = false; // the voice's envelopes for the chunk are in the rows
    // Whether the voice's passes read the bend and the side envelopes in the
    // chunk (bendMovesPitch, readsSideEnvelopes): the cases they take.
    bool bendMoves = false, sideMoves = false;
    NoiseThroughChunk noise = NoiseThroughChunk::Unknown;
};

inline bool decaysPlainly (const Voice& v, const VoiceCall& call) noexcept
{
    return v.ampStage == AmpStage::Decay && ! v.releasing && v.noiseStage != NoiseStage::Attack && v.hitsLeft == 0
           && ! call.fadesOut;
}

template <int W>
struct EnvelopeLanes
{
    using Lanes = typename LaneVectors<W>::Wide;
    using Narrow = typename LaneVectors<W>::Narrow;

    [[gnu::always_inline]] static void storeNarrow (int32_t* row, Lanes v) noexcept
    {
        const Narrow narrow = __builtin_convertvector(v, Narrow);
        std::memcpy (row, &narrow, sizeof narrow);
    }

    [[gnu::always_inline]] static void store (int64_t* row, Lanes v) noexcept { std::memcpy (row, &v, sizeof v); }

    // The envelopes of count samples for the voices of members[0..used-1]
    // that decay plainly, into rows; each such voice's envelope state moves on
    // to the chunk's end.
    static void run (const VoiceParams& p, Voice* const* voices, const VoiceCall* calls, const int* members, int used,
                     int count, LaneEnvelopes& rows, LaneSources& sources, LaneEnvelopeUse* use) noexcept
    {
        Lanes expo {}, slow {}, lin {}, level {}, noiseDecay {}, noiseEnds {};
        Lanes click {}, sweep {}, filter {}, bendLin {}, bendExp {};
        bool any = false;
        for (int l = 0; l < used; ++l)
        {
            const Voice& v = *voices[members[l]];
            use[l] = {};
            if (! decaysPlainly (v, calls[members[l]]))
                continue;
            any = true;
            use[l].ready = true;
            expo[l] = v.ampExp;
            slow[l] = v.ampSlow;
            lin[l] = v.ampLin;
            level[l] = v.noiseEnv;
            // Earlier hits of a burst die faster than the last one; the last
            // one's noise finishing ends the decay of both.
            noiseDecay[l] = v.lastHit ? p.noiseDecay : p.burstDecay;
            noiseEnds[l] = v.lastHit && v.noiseStage == NoiseStage::Decay ? -1 : 0;
            click[l] = v.clickEnv;
            sweep[l] = v.sweepEnv;
            filter[l] = v.filterEnv;
            bendLin[l] = v.bendLin;
            bendExp[l] = v.bendExp;
        }
        if (! any)
            return;

        const AmpCurveWeights curve = ampCurveWeights (p.ampCurve);
        const Lanes ampDecay = Lanes {} + p.ampDecay, ampDecaySlow = Lanes {} + p.ampDecaySlow;
        const Lanes ampStep = Lanes {} + p.ampDecayStep;
        const Lanes clickDecay = Lanes {} + p.clickDecay, sweepDecay = Lanes {} + p.sweepDecay;
        const Lanes filterDecay = Lanes {} + p.filterEnvDecay, bendDecay = Lanes {} + p.bendDecay;
        const Lanes bendStep = Lanes {} + p.bendStep;
        const Lanes bendWeights = Lanes {} + p.bendCurve, linearWeights = Lanes {} + (32768 - p.bendCurve);
        const Lanes expWeights = Lanes {} + curve.expWeight, otherWeights = Lanes {} + curve.otherWeight;

        Lanes env {}, finishes {};
        for (int i = 0; i < count; ++i)
        {
            expo = decayStep (expo, ampDecay);
            slow = decayStep (slow, ampDecaySlow);
            lin = linearDecayStep (lin, ampStep);
            env = ampDecayLevel (expo, slow, lin, curve.linearBlend, expWeights, otherWeights);
            level = decayStep (level, noiseDecay);
            const Lanes noiseLow = level <= kEnvelopeFloor;
            finishes |= (env <= kEnvelopeFloor) | (noiseLow & noiseEnds);
            level = noiseLow ? 0 : level;
            storeNarrow (rows.amp[i], env);
            storeNarrow (rows.noise[i], level);
            // The noise envelope where the noise runs, for the lanes' noise
            // filter (a voice whose envelopes do not run here writes its own).
            storeNarrow (sources.noiseEnv[i], level);

            click = decayStep (click, clickDecay);
            sweep = decayStep (sweep, sweepDecay);
            filter = decayStep (filter, filterDecay);
            storeNarrow (rows.click[i], click);
            storeNarrow (rows.sweep[i], sweep);
            storeNarrow (rows.filter[i], filter);
            bendExp = decayStep (bendExp, bendDecay);
            bendLin = linearDecayStep (bendLin, bendStep);
            store (rows.bend[i], blendQ15 (bendLin, linearWeights, bendExp, bendWeights));
        }

        for (int l = 0; l < used; ++l)
        {
            Voice& v = *voices[members[l]];
            if (! use[l].ready || finishes[l] != 0)
            {
                use[l].ready = false;
                continue;
            }
            // What the voice's passes read, from the envelopes as they start
            // the chunk (they only fall in it).
            const VoiceCall& call = calls[members[l]];
            const int64_t bend = kavorex::blendQ15<int64_t> (v.bendLin, 32768 - p.bendCurve, v.bendExp, p.bendCurve);
            use[l].bendMoves = bendMovesPitch (call, bend);
            use[l].sideMoves = readsSideEnvelopes (p, call, v.clickEnv, v.sweepEnv, v.filterEnv);
            // The noise envelope only falls (and stays at zero once there): above
            // zero at the chunk's last sample, it was above zero on all of them;
            // zero at its first, on none.
            use[l].noise = level[l] > 0                         ? NoiseThroughChunk::AboveZero
                           : count > 0 && rows.noise[0][l] == 0 ? NoiseThroughChunk::Zero
                                                                : NoiseThroughChunk::Unknown;
            v.ampExp = static_cast<int32_t> (expo[l]);
            v.ampSlow = static_cast<int32_t> (slow[l]);
            v.ampLin = static_cast<int32_t> (lin[l]);
            v.ampOut = static_cast<int32_t> (env[l]);
            v.noiseEnv = v.noiseOut = static_cast<int32_t> (level[l]);
            v.clickEnv = static_cast<int32_t> (click[l]);
            v.sweepEnv = static_cast<int32_t> (sweep[l]);
            v.filterEnv = static_cast<int32_t> (filter[l]);
            v.bendLin = static_cast<int32_t> (bendLin[l]);
            v.bendExp = static_cast<int32_t> (bendExp[l]);
        }
    }

    // One row type's values of count samples into each lane's own array
    // (member of SourceEnvelopes), W samples at a time through a transpose.
    template <typename V, typename Row, typename T>
    [[gnu::always_inline]] static void spreadRows (const Row* rows, int count, VoiceEnvelopeSlot* slots,
                                                   T (SourceEnvelopes::*member)[kVoiceChunk]) noexcept
    {
        int i = 0;
        for (; i + W <= count; i += W)
        {
            V block[W];
            for (int k = 0; k < W; ++k)
                std::memcpy (&block[k], rows[i + k], sizeof (V));
            transposeBlock (block);
            for (int l = 0; l < W; ++l)
                std::memcpy ((slots[l].envelopes.*member) + i, &block[l], sizeof (V));
        }
        for (; i < count; ++i)
            for (int l = 0; l < W; ++l)
                (slots[l].envelopes.*member)[i] = rows[i][l];
    }

    // The rows of count samples into the lanes' own envelope arrays, as the
    // voices' own passes leave them (the noise's only where noiseRead: the
    // noise pass of a voice whose noise is steady through the chunk needs no
    // row of it).
    static void spread (const LaneEnvelopes& rows, int count, const LaneEnvelopeUse* use, int used, bool noiseRead,
                        VoiceEnvelopeSlot* slots) noexcept
    {
        using Narrow = typename LaneVectors<W>::Narrow;
        bool ready = false, sideMoves = false, bendMoves = false;
        for (int l = 0; l < used; ++l)
        {
            ready |= use[l].ready;
            sideMoves |= use[l].ready && use[l].sideMoves;
            bendMoves |= use[l].ready && use[l].bendMoves;
        }
        if (! ready)
            return;
        spreadRows<Narrow> (rows.amp, count, slots, &SourceEnvelopes::amp);
        if (noiseRead)
            spreadRows<Narrow> (rows.noise, count, slots, &SourceEnvelopes::noise);
        if (sideMoves)
        {
            spreadRows<Narrow> (rows.click, count, slots, &SourceEnvelopes::click);
            spreadRows<Narrow> (rows.sweep, count, slots, &SourceEnvelopes::sweep);
            spreadRows<Narrow> (rows.filter, count, slots, &SourceEnvelopes::filter);
        }
        if (bendMoves)
            spreadRows<Lanes> (rows.bend, count, slots, &SourceEnvelopes::bend);
    }
};
