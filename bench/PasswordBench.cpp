// One password check at login, for each stored form, and the refusal of an entry that asks for
// too much work.
#include <benchmark/benchmark.h>

#include "core/base/PasswordHash.h"

namespace {

// Every check case runs against this single password.
const QString kPassword = QStringLiteral("Geheim密码");

// A result other than the expected one marks the benchmark with an error, but the loop keeps
// going. DoNotOptimize keeps the check from being discarded.
void CheckStored(benchmark::State& state, const QString& stored, bool expected) {
  for (auto _ : state) {
    const bool matches = TPasswordHash::Matches(kPassword, stored);
    if (matches != expected) state.SkipWithError("unexpected check result");
    benchmark::DoNotOptimize(matches);
  }
}

void PasswordCheck_Argon2id(benchmark::State& state) {
  // The digest is made once, before the timed loop, so only Matches is measured.
  CheckStored(state, TPasswordHash::Make(kPassword), true);
}

void PasswordCheck_OlderPbkdf2(benchmark::State& state) {
  // A stored entry in the pbkdf2-sha256 form, which should match kPassword.
  CheckStored(state,
              QStringLiteral("pbkdf2-sha256$20000$AQIDBAUGBwgJCgsMDQ4PEA==$"
                             "7tvZSjblXyVExn5Pzlwh8+fJB7KMivKYbwjCHdw6oOg="),
              true);
}

void PasswordCheck_RefusedCost(benchmark::State& state) {
  QString forged = TPasswordHash::Make(kPassword);
  // The replacement changes the digest only if Make's output contains "t=2,". Without that text
  // the entry still matches and the run reports an unexpected result. The time is in microseconds
  // because a refusal should not do the full hashing work.
  forged.replace(QStringLiteral("t=2,"), QStringLiteral("t=100000,"));
  CheckStored(state, forged, false);
}

void PasswordStore_Argon2id(benchmark::State& state) {
  // A fresh digest is made in every iteration, so this measures the cost of storing a password.
  for (auto _ : state) benchmark::DoNotOptimize(TPasswordHash::Make(kPassword));
}

}  // namespace

BENCHMARK(PasswordCheck_Argon2id)->Unit(benchmark::kMillisecond);
BENCHMARK(PasswordCheck_OlderPbkdf2)->Unit(benchmark::kMillisecond);
BENCHMARK(PasswordCheck_RefusedCost)->Unit(benchmark::kMicrosecond);
BENCHMARK(PasswordStore_Argon2id)->Unit(benchmark::kMillisecond);
