#pragma once
// Memory for the overview's big arrays (hundreds of thousands of entries). Large blocks are
// mapped in 2 MB pages where the system offers them, so that filling an array touches a few big
// pages instead of thousands of small ones; small blocks come from the ordinary heap.
#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace kos_speicher {

constexpr std::size_t kGross = std::size_t(1) << 21;   // 2 MB
constexpr std::size_t kAb = std::size_t(1) << 20;      // from 1 MB on: mapped

inline std::size_t gerundet(std::size_t bytes) { return (bytes + kGross - 1) & ~(kGross - 1); }

inline void* hole(std::size_t bytes)
{
    if (bytes < kAb) return ::operator new(bytes);
    const std::size_t laenge = gerundet(bytes);
    void* roh = ::mmap(nullptr, laenge + kGross, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED) throw std::bad_alloc();
    const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t ausgerichtet = (anfang + kGross - 1) & ~std::uintptr_t(kGross - 1);
    if (ausgerichtet > anfang) ::munmap(roh, ausgerichtet - anfang);
    const std::uintptr_t ende = anfang + laenge + kGross;
    if (ende > ausgerichtet + laenge) ::munmap(reinterpret_cast<void*>(ausgerichtet + laenge), ende - (ausgerichtet + laenge));
    void* p = reinterpret_cast<void*>(ausgerichtet);
#ifdef MADV_HUGEPAGE
    ::madvise(p, laenge, MADV_HUGEPAGE);
#endif
    return p;
}

inline void gib(void* p, std::size_t bytes)
{
    if (!p) return;
    if (bytes < kAb) ::operator delete(p);
    else ::munmap(p, gerundet(bytes));
}

} // namespace kos_speicher

template <class T>
struct KosSpeicher {
    using value_type = T;
    KosSpeicher() = default;
    template <class U>
    KosSpeicher(const KosSpeicher<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(kos_speicher::hole(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { kos_speicher::gib(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const KosSpeicher<U>&) const { return true; }
};

template <class T>
using KosVector = std::vector<T, KosSpeicher<T>>;
