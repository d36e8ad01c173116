// Runtime choices turned into compile-time constants once, so that a loop is
// compiled once for each combination and decides nothing inside: the choices
// are settled before the loop instead of on every sample.
//
// No include guard: CompileTimeCases.h includes this for the scalar code, and
// each instruction set's source includes it again inside its own namespace and
// target, so that the calls it makes to that code's functions can be inlined.

// A runtime value among the compile-time values kValues; a value not listed
// takes the last one (as a switch's default would).
template <int... kValues>
struct OneOf
{
    int value;
};

template <typename Function>
[[gnu::always_inline]] inline void withCases (Function&& f);
template <typename Function, typename... Rest>
[[gnu::always_inline]] inline void withCases (Function&& f, bool flag, Rest... rest);
template <typename Function, int kFirst, int... kOthers, typename... Rest>
[[gnu::always_inline]] inline void withCases (Function&& f, OneOf<kFirst, kOthers...> choice, Rest... rest);

// Calls f with every choice as a constant, in order: a bool as std::true_type
// or std::false_type, a OneOf as std::integral_constant<int, value>.
template <typename Function>
[[gnu::always_inline]] inline void withCases (Function&& f)
{
    f();
}

template <typename Function, typename... Rest>
[[gnu::always_inline]] inline void withCases (Function&& f, bool flag, Rest... rest)
{
    const auto withFlag = [&](auto constant) __attribute__ ((always_inline))
    {
        withCases (
            [&](auto... later) __attribute__ ((always_inline)) { f (constant, later...); }, rest...);
    };
    if (flag)
        withFlag (std::true_type {});
    else
        withFlag (std::false_type {});
}

template <typename Function, int kFirst, int... kOthers, typename... Rest>
[[gnu::always_inline]] inline void withCases (Function&& f, OneOf<kFirst, kOthers...> choice, Rest... rest)
{
    const auto withFirst = [&]() __attribute__ ((always_inline))
    {
        withCases (
            [&](auto... later)
                __attribute__ ((always_inline)) { f (std::integral_constant<int, kFirst> {}, later...); },
            rest...);
    };
    (void) choice;
    if constexpr (sizeof...(kOthers) == 0)
        withFirst();
    else if (choice.value == kFirst)
        withFirst();
    else
        withCases (f, OneOf<kOthers...> { choice.value }, rest...);
}
