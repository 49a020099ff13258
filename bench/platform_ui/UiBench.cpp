// The interface work of one frame for a battle HUD: a panel of buttons with labels plus one fill
// bar per tower on a floating canvas. Building the draw list and hit testing run every frame.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace platform;

// Scene for both benchmarks below. `engine` is a member, so it already exists when the constructor
// body creates objects, and `input` and `ui` point at its services, usable only while this Hud
// lives.
struct Hud {
    explicit Hud(int bars, int worldObjects = 0) {
        Screen::SetSize(1080, 1920);
        input = &engine.AddService<InputService>();
        ui = &engine.AddService<UiSystem>();
        GameObject& main = GameObject::Create("HUD");
        main.AddComponent<Canvas>();
        main.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(1.0f);
        for (int i = 0; i < 12; ++i) {
            RectTransform& button = RectTransform::Create("Button" + std::to_string(i), &main.GetTransform());
            // Anchor and pivot are both the top left corner. At a canvas scale of 1, Button0
            // covers x 20 to 100 and y 1820 to 1900 on the 1080 by 1920 screen, so its centre is
            // (60, 1860), the point BM_UiPointerFrame presses.
            button.SetAnchors({0, 1}, {0, 1});
            button.SetPivot({0, 1});
            button.SetAnchoredPosition({20.0f + 85.0f * i, -20.0f});
            button.SetSizeDelta({80, 80});
            button.GetGameObject().AddComponent<UiImage>();
            button.GetGameObject().AddComponent<Button>().AddListener([] {});
            RectTransform& label = RectTransform::Create("Label", &button.GetTransform());
            label.Stretch();
            Text& text = label.GetGameObject().AddComponent<Text>();
            std::string caption = "+";
            caption += std::to_string(150 * (i + 1));
            text.SetText(std::move(caption));
            text.SetFontSize(28);
            text.SetAlignment(TextAnchor::MiddleCenter);
        }
        GameObject& floating = GameObject::Create("Floating");
        floating.AddComponent<Canvas>().SetSortingOrder(-1);
        for (int i = 0; i < bars; ++i) {
            RectTransform& bar = RectTransform::Create("Health", &floating.GetTransform());
            bar.SetSizeDelta({90, 12});
            bar.SetScreenPosition({50.0f + 7.0f * i, 400.0f + 9.0f * i});
            UiImage& fill = bar.GetGameObject().AddComponent<UiImage>();
            fill.SetType(UiImage::Type::Filled);
            // i % 3 cycles the fill through 0.25, 0.5 and 0.75, so every bar is partly filled.
            fill.SetFillAmount(0.25f + 0.5f * static_cast<float>(i % 3) / 2.0f);
            fill.SetRaycastTarget(false);
        }
        // The battlefield around the interface: objects the interface must look past.
        for (int i = 0; i < worldObjects; ++i) GameObject::Create("Unit");
    }
    // The screen size is static state that outlives a Hud, so the 1080 by 1920 set by the
    // constructor is replaced here.
    ~Hud() { Screen::SetSize(540, 960); }

    Engine engine;
    InputService* input = nullptr;
    UiSystem* ui = nullptr;
};

void BM_UiBuildDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    UiDrawList list;
    hud.ui->BuildDrawList(list);  // bakes the font atlas once
    for (auto _ : state) {
        list.Clear();
        hud.ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // The list is cleared before each build, so this is the vertex count of one frame, not a sum
    // over iterations.
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_UiBuildDrawList)->Arg(10)->Arg(40)->Arg(160);

void BM_UiPointerFrame(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool down = false;
    for (auto _ : state) {
        // Presses and releases alternate, starting with a press, so a full click spans two
        // iterations and the reported time averages both kinds of frame.
        down = !down;
        if (down) hud.input->QueuePointerDown({60, 1860});
        else hud.input->QueuePointerUp({60, 1860});
        hud.input->EndFrame();
        hud.input->BeginFrame();
        hud.ui->ProcessPointer(*hud.input);
        benchmark::DoNotOptimize(hud.ui->IsPointerOverUi());
    }
}
// The arguments are bars, then world objects. {40, 1000} against {40, 0} shows what unrelated
// scene objects add to a pointer frame.
BENCHMARK(BM_UiPointerFrame)->Args({10, 0})->Args({40, 0})->Args({160, 0})->Args({40, 1000});

}  // namespace
