// Benchmark (not a test): CString append/format and CMap insert/lookup
// against std::string and std::unordered_map in the same run. Prints one
// line per case: name, framework time, standard time, ratio.
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "afxcoll.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times a single run of f on a steady clock, with no warm-up or repeat, so the figures can vary
// from run to run.
template <class F>
double Millis(F&& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A volatile write can't be dropped, so the result that each case stores here has to be computed.
volatile std::size_t g_sink;  // keeps results alive

// A ratio above 1 means the framework took longer: 30 ms against 20 ms prints 1.50x. A standard
// time of zero prints 0.00x to avoid the division.
void Report(const char* name, double fw, double std_ms) {
  std::printf("%-44s %9.2f ms %9.2f ms %6.2fx\n", name, fw, std_ms, std_ms > 0 ? fw / std_ms : 0.0);
}

}  // namespace

int main() {
  const int kAppends = 2000000;
  const int kFormats = 500000;
  const int kKeys = 200000;
  std::printf("%-44s %12s %12s %7s\n", "case", "framework", "standard", "ratio");

  // Both timings are arguments of one call, and C++ leaves their order open, so neither side can
  // count on running first.
  Report("append 2M x 5 chars (CString vs string)",
         Millis([&] {
           CString s;
           for (int i = 0; i < kAppends; ++i) s += "abcde";
           g_sink = static_cast<std::size_t>(s.GetLength());
         }),
         Millis([&] {
           std::string s;
           for (int i = 0; i < kAppends; ++i) s += "abcde";
           g_sink = s.size();
         }));

  Report("copy + modify 2M (shared then forked)",
         Millis([&] {
           CString base("a moderately long peer key 10.0.0.1:8080");
           std::size_t n = 0;
           for (int i = 0; i < kAppends; ++i) {
             // The copy shares the buffer of base until it is written to, and every 16th round
             // writes, which makes 125,000 real copies out of 2,000,000.
             CString c(base);
             if ((i & 15) == 0) c.SetAt(0, 'b');
             n += static_cast<std::size_t>(c.GetLength());
           }
           g_sink = n;
         }),
         Millis([&] {
           std::string base("a moderately long peer key 10.0.0.1:8080");
           std::size_t n = 0;
           for (int i = 0; i < kAppends; ++i) {
             // Copies all 40 characters in each round, which is what the sharing above is measured
             // against.
             std::string c(base);
             if ((i & 15) == 0) c[0] = 'b';
             n += c.size();
           }
           g_sink = n;
         }));

  Report("Format \"%s:%d\" 500k (vs snprintf+string)",
         Millis([&] {
           CString s;
           std::size_t n = 0;
           for (int i = 0; i < kFormats; ++i) {
             // s lives across the rounds, so its buffer can be used again, while the standard side
             // builds a new string each time.
             s.Format("%s:%d", "192.168.100.200", i);
             n += static_cast<std::size_t>(s.GetLength());
           }
           g_sink = n;
         }),
         Millis([&] {
           char buf[64];
           std::size_t n = 0;
           for (int i = 0; i < kFormats; ++i) {
             // The longest result, with i at 499999, has 22 characters, so buf never cuts it short
             // and len is the true length.
             int len = std::snprintf(buf, sizeof buf, "%s:%d", "192.168.100.200", i);
             std::string s(buf, static_cast<std::size_t>(len));
             n += s.size();
           }
           g_sink = n;
         }));

  Report("Format \"%s|%I64d|%ld\" 500k (vs snprintf)",
         Millis([&] {
           CString s;
           std::size_t n = 0;
           for (int i = 0; i < kFormats; ++i) {
             // %I64d is the Microsoft spelling for a 64-bit integer; the standard side uses %lld
             // for the same value.
             s.Format("%s|%I64d|%ld\r\n", "file.bin", 12345678901LL + i, static_cast<LONG>(i));
             n += static_cast<std::size_t>(s.GetLength());
           }
           g_sink = n;
         }),
         Millis([&] {
           char buf[96];
           std::size_t n = 0;
           for (int i = 0; i < kFormats; ++i) {
             int len = std::snprintf(buf, sizeof buf, "%s|%lld|%d\r\n", "file.bin", 12345678901LL + i, i);
             std::string s(buf, static_cast<std::size_t>(len));
             n += s.size();
           }
           g_sink = n;
         }));

  std::vector<CString> keys;
  std::vector<std::string> skeys;
  for (int i = 0; i < kKeys; ++i) {
    CString k;
    k.Format("10.0.%d.%d:%d", (i >> 8) & 255, i & 255, 1000 + i % 7);
    keys.push_back(k);
    skeys.emplace_back(k.GetString());
  }

  // MFC's tables never grow: with the default 17 buckets every chain holds
  // a seventeenth of the keys, so that case runs with a tenth of them.
  for (UINT buckets : {17u, 200003u}) {
    // 20,000 keys in 17 buckets still leave about 1,176 in each chain, against at most one key per
    // bucket in the larger table.
    const int nKeys = buckets == 17u ? kKeys / 10 : kKeys;
    char name[64];
    std::snprintf(name, sizeof name, "int map %dk insert+lookup, %u buckets", nKeys / 1000, buckets);
    Report(name,
           Millis([&] {
             CMap<int, int, int, int> m;
             m.InitHashTable(buckets);
             // The hash is key >> 4, so the factor 16 makes it i again and spreads the keys over
             // the buckets. With plain i, sixteen neighbours would share one.
             for (int i = 0; i < nKeys; ++i) m[i * 16] = i;
             int v = 0;
             std::size_t n = 0;
             for (int i = 0; i < nKeys; ++i) n += m.Lookup(i * 16, v) ? 1 : 0;
             g_sink = n;
           }),
           Millis([&] {
             std::unordered_map<int, int> m;
             for (int i = 0; i < nKeys; ++i) m[i * 16] = i;
             std::size_t n = 0;
             for (int i = 0; i < nKeys; ++i) n += m.count(i * 16);
             g_sink = n;
           }));
  }

  for (UINT buckets : {17u, 200003u}) {
    if (buckets == 17u) {
      // 17 buckets and 200k string keys is 12k compares per lookup: keep it short.
      char name[64];
      std::snprintf(name, sizeof name, "string map 20k insert+lookup, %u buckets", buckets);
      Report(name,
             Millis([&] {
               CMapStringToPtr m;
               m.InitHashTable(buckets);
               // Stores addresses into keys, which stay valid because the vector no longer grows.
               for (int i = 0; i < kKeys / 10; ++i) m[keys[i]] = &keys[i];
               void* p;
               std::size_t n = 0;
               for (int i = 0; i < kKeys / 10; ++i) n += m.Lookup(keys[i], p) ? 1 : 0;
               g_sink = n;
             }),
             Millis([&] {
               std::unordered_map<std::string, void*> m;
               for (int i = 0; i < kKeys / 10; ++i) m[skeys[i]] = &skeys[i];
               std::size_t n = 0;
               for (int i = 0; i < kKeys / 10; ++i) n += m.count(skeys[i]);
               g_sink = n;
             }));
      continue;
    }
    char name[64];
    std::snprintf(name, sizeof name, "string map 200k insert+lookup, %u buckets", buckets);
    Report(name,
           Millis([&] {
             CMapStringToPtr m;
             m.InitHashTable(buckets);
             for (int i = 0; i < kKeys; ++i) m[keys[i]] = &keys[i];
             void* p;
             std::size_t n = 0;
             // Every key was inserted above, so each lookup hits and n ends at 200,000.
             for (int i = 0; i < kKeys; ++i) n += m.Lookup(keys[i], p) ? 1 : 0;
             g_sink = n;
           }),
           Millis([&] {
             std::unordered_map<std::string, void*> m;
             for (int i = 0; i < kKeys; ++i) m[skeys[i]] = &skeys[i];
             std::size_t n = 0;
             for (int i = 0; i < kKeys; ++i) n += m.count(skeys[i]);
             g_sink = n;
           }));
  }
  return 0;
}
