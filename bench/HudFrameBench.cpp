// A frame of the real first map with the HUD's top bar bound to the wallet while the wallet changes
// every frame, in three forms (the benchmark's argument):
//   0: one cash grant through the wallet (alternately a spend, so the balance holds steady): the
//      ledger's change, then the wallet's change event, which the cash counter shows in the short
//      money form; then the frame;
//   1: the same, and a gem shortage reported each frame, which restarts the gem counter's shake
//      and flash;
//   2: the wallet's cash change event alone, with an alternating amount: the HUD's own share.
// The steady frame of BM_Map01SteadyFrame (Map01FrameBench.cpp) is the frame without any of it.
#include "bench/AllocationCounter.h"
#include "centre/wallet/CurrencyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/support/BootedMap01.h"

#include <benchmark/benchmark.h>

namespace {

struct QuietHudLog {
    QuietHudLog() {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    }
};

class BootedMap01 : private QuietHudLog, public TestSupport::BootedMap01 {};

[[gnu::noinline]] void HudMap01Frame(QuorVella::CurrencyManager& wallet, int form, bool grant) {
    if (form == 2) {
        wallet.OnCashAmountChange.Invoke(grant ? 12125 : 12000);
    } else if (grant) {
        wallet.GrantCash(125);
    } else {
        wallet.ConsumeCash(125);
    }
    if (form == 1) {
        wallet.HasEnoughGem(1000000, true);
    }
    Engine::Runtime::Step(TestSupport::BootedMap01::FrameSeconds);
}

void BM_HudMap01FrameWalletChanging(benchmark::State& state) {
    BootedMap01                       world;
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    const UI::Resources* const        bar = Engine::FindObjectOfType<UI::Resources>(true);
    if (wallet == nullptr || bar == nullptr || !bar->IsBound()) {
        state.SkipWithError("map01 has no wallet or no bound top bar");
        return;
    }
    wallet->GrantCash(12000);  // a five-figure balance: the short form at work ("12K")
    TestSupport::BootedMap01::Step(2);
    const int      form = static_cast<int>(state.range(0));
    const uint64_t before = Bench::AllocationCount();
    bool           grant = true;
    for (auto _ : state) {
        HudMap01Frame(*wallet, form, grant);
        grant = !grant;
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", before);
    state.SetLabel(bar->cashResource->Text());
}
BENCHMARK(BM_HudMap01FrameWalletChanging)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
