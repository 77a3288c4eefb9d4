// A frame of the real first map with the HUD's top bar bound to the wallet while the wallet changes
// every frame: one cash grant (alternately a spend, so the balance holds steady), which the wallet
// republishes to the cash counter in the short money form, then the frame itself. The counters'
// not-enough report is hit once a frame too (a gem shortage), which starts the gem counter's shake
// and flash over the frames that follow.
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

[[gnu::noinline]] void HudMap01Frame(QuorVella::CurrencyManager& wallet, bool grant, bool shortage) {
    if (grant) {
        wallet.GrantCash(125);
    } else {
        wallet.ConsumeCash(125);
    }
    if (shortage) {
        wallet.HasEnoughGem(1000000, true);
    }
    Engine::Runtime::Step(TestSupport::BootedMap01::FrameSeconds);
}

// state.range(0): 1 when each frame also reports a gem shortage.
void BM_HudMap01FrameWalletChanging(benchmark::State& state) {
    BootedMap01                       world;
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    const UI::Resources* const        bar = Engine::FindObjectOfType<UI::Resources>(true);
    if (wallet == nullptr || bar == nullptr || !bar->IsBound()) {
        state.SkipWithError("map01 has no wallet or no bound top bar");
        return;
    }
    wallet->GrantCash(12000);  // a five-figure balance: "12K" and "12.1K"... the short form at work
    TestSupport::BootedMap01::Step(2);
    const bool     shortage = state.range(0) == 1;
    const uint64_t before = Bench::AllocationCount();
    bool           grant = true;
    for (auto _ : state) {
        HudMap01Frame(*wallet, grant, shortage);
        grant = !grant;
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", before);
    state.SetLabel(bar->cashResource->Text());
}
BENCHMARK(BM_HudMap01FrameWalletChanging)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
