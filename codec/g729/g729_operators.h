// Inline bodies of the saturating operators of G729Codec: they run in every
// inner loop of the coder. The larger mathematical functions live in
// g729_operators.cpp.
#pragma once

namespace orvo::g729 {

// Plain sum of x[i] y[i] over a length known at compile time, for callers
// that have proved no partial sum can leave 32 bits; the fixed length lets
// the compiler use its multiply-add vector instructions.
template <int N>
inline Word32 PlainDot(const Word16* x, const Word16* y) {
    Word32 sum = 0;
    for (int i = 0; i < N; i++) sum += static_cast<Word32>(x[i]) * y[i];
    return sum;
}

// Exact 64-bit sum of x[i] y[i] over a length known at compile time.
template <int N>
inline std::int64_t WideDot(const Word16* x, const Word16* y) {
    std::int64_t sum = 0;
    for (int i = 0; i < N; i++) sum += static_cast<std::int32_t>(x[i]) * y[i];
    return sum;
}

inline Word32 PlainDot(const Word16* x, const Word16* y, int n) {
    if (n == 80) return PlainDot<80>(x, y);
    if (n == 40) return PlainDot<40>(x, y);
    Word32 sum = 0;
    for (int i = 0; i < n; i++) sum += static_cast<Word32>(x[i]) * y[i];
    return sum;
}

inline Word16 G729Codec::Saturate(Word32 x) {
    if (x > 32767) {
        Overflow = 1;
        return 32767;
    }
    if (x < -32768) {
        Overflow = 1;
        return -32768;
    }
    Overflow = 0;
    return static_cast<Word16>(x);
}

inline Word16 G729Codec::Mult(Word16 a, Word16 b) {
    Word32 p = (static_cast<Word32>(a) * b) >> 15;
    return Saturate(p);
}

inline Word32 G729Codec::LMult(Word16 a, Word16 b) {
    Word32 p = static_cast<Word32>(a) * b;
    if (p == 0x40000000) {
        Overflow = 1;
        return INT32_MAX;
    }
    return p * 2;
}

inline Word32 G729Codec::LAdd(Word32 a, Word32 b) {
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > INT32_MAX) {
        Overflow = 1;
        return INT32_MAX;
    }
    if (s < INT32_MIN) {
        Overflow = 1;
        return INT32_MIN;
    }
    return static_cast<Word32>(s);
}

inline Word32 G729Codec::LSub(Word32 a, Word32 b) {
    std::int64_t s = static_cast<std::int64_t>(a) - b;
    if (s > INT32_MAX) {
        Overflow = 1;
        return INT32_MAX;
    }
    if (s < INT32_MIN) {
        Overflow = 1;
        return INT32_MIN;
    }
    return static_cast<Word32>(s);
}

inline Word16 G729Codec::MultR(Word16 a, Word16 b) {
    Word32 p = (static_cast<Word32>(a) * b + 0x4000) >> 15;
    return Saturate(p);
}

inline Word16 G729Codec::Shr(Word16 a, Word16 n) {
    if (n < 0) return Shl(a, static_cast<Word16>(n < -16 ? 16 : -n));
    if (n >= 15) return a < 0 ? -1 : 0;
    return static_cast<Word16>(a >> n);
}

inline Word16 G729Codec::Shl(Word16 a, Word16 n) {
    if (n < 0) return Shr(a, static_cast<Word16>(n < -16 ? 16 : -n));
    if (a == 0) return 0;
    if (n > 15) {
        Overflow = 1;
        return a > 0 ? 32767 : -32768;
    }
    Word32 r = static_cast<Word32>(a) * (1 << n);
    if (r != static_cast<Word16>(r)) {
        Overflow = 1;
        return a > 0 ? 32767 : -32768;
    }
    return static_cast<Word16>(r);
}

inline Word32 G729Codec::LShr(Word32 x, Word16 n) {
    if (n < 0) return LShl(x, static_cast<Word16>(n < -32 ? 32 : -n));
    if (n >= 31) return x < 0 ? -1 : 0;
    return x >> n;
}

inline Word32 G729Codec::LShl(Word32 x, Word16 n) {
    if (n <= 0) return LShr(x, static_cast<Word16>(n < -32 ? 32 : -n));
    // Doubling n times saturates exactly when the whole shift leaves 32 bits.
    if (x == 0) return 0;
    std::int64_t r = n >= 32 ? (x > 0 ? INT64_MAX : INT64_MIN) : static_cast<std::int64_t>(x) * (std::int64_t{1} << n);
    if (r > INT32_MAX) {
        Overflow = 1;
        return INT32_MAX;
    }
    if (r < INT32_MIN) {
        Overflow = 1;
        return INT32_MIN;
    }
    return static_cast<Word32>(r);
}

inline void G729Codec::LExtract(Word32 x, Word16* hi, Word16* lo) {
    *hi = ExtractH(x);
    *lo = ExtractL(LMsu(LShr(x, 1), *hi, 16384));
}

inline Word32 G729Codec::LComp(Word16 hi, Word16 lo) {
    return LMac(LDepositH(hi), lo, 1);
}

inline Word32 G729Codec::Mpy32(Word16 hi1, Word16 lo1, Word16 hi2, Word16 lo2) {
    Word32 x = LMult(hi1, hi2);
    x = LMac(x, Mult(hi1, lo2), 1);
    return LMac(x, Mult(lo1, hi2), 1);
}

inline Word32 G729Codec::Mpy32By16(Word16 hi, Word16 lo, Word16 n) {
    Word32 x = LMult(hi, n);
    return LMac(x, Mult(lo, n), 1);
}

inline Word32 G729Codec::MacFwd(Word32 acc, const Word16* x, const Word16* y, int n) {
    std::int64_t sum = 0, bound = 0;
    for (int i = 0; i < n; i++) {
        std::int32_t p = static_cast<std::int32_t>(x[i]) * y[i];
        sum += p;
        bound += p < 0 ? -static_cast<std::int64_t>(p) : p;
    }
    std::int64_t a = acc < 0 ? -static_cast<std::int64_t>(acc) : acc;
    // Every partial sum lies within |acc| + 2 * bound: no step saturates.
    if (a + 2 * bound <= INT32_MAX) return static_cast<Word32>(acc + 2 * sum);
    for (int i = 0; i < n; i++) acc = LMac(acc, x[i], y[i]);
    return acc;
}

// acc +/- sum over j = 1..n of a[j] * xEnd[-j].
inline Word32 G729Codec::MacRev(Word32 acc, const Word16* a, const Word16* xEnd, int n, bool subtract) {
    std::int64_t sum = 0, bound = 0;
    for (int j = 1; j <= n; j++) {
        std::int32_t p = static_cast<std::int32_t>(a[j]) * xEnd[-j];
        sum += p;
        bound += p < 0 ? -static_cast<std::int64_t>(p) : p;
    }
    std::int64_t m = acc < 0 ? -static_cast<std::int64_t>(acc) : acc;
    // Every partial sum lies within |acc| + 2 * bound: no step saturates.
    if (m + 2 * bound <= INT32_MAX) return static_cast<Word32>(subtract ? acc - 2 * sum : acc + 2 * sum);
    for (int j = 1; j <= n; j++) acc = subtract ? LMsu(acc, a[j], xEnd[-j]) : LMac(acc, a[j], xEnd[-j]);
    return acc;
}

}  // namespace orvo::g729
