// Plays the step table from its first step to its last and keeps every frame.
#include "builtin_trace.h"

#include "demo_program.h"
#include "listing.h"

std::vector<std::string> BuiltinListing() { return {kListing.begin(), kListing.end()}; }

MemoryLayout BuiltinLayout() {
    MemoryLayout layout;
    layout.AddScalar("i");
    layout.AddArray("A", 0, kArraySize - 1);
    return layout;
}

ProgramDescription BuiltinProgram() {
    ProgramDescription program;
    for (std::string_view line : kListing) program.source += std::string(line) + "\n";
    program.language = tree::Language::Pascal;
    program.title = "Обработка массивов. ЕГЭ 2011. Ворлип.";
    // The rows it prints are the array's values: the pupil predicts them too.
    program.question = {"Задание: определить, чему окажутся равны элементы этого массива.",
                        {{Asked::Kind::Array, "A", 0}, {Asked::Kind::Output, {}, 0}}};
    program.origin = ProgramOrigin::Builtin;
    return program;
}

std::shared_ptr<const Trace> RecordBuiltinTrace() {
    // Deterministic, so one recording serves every form.
    static const std::shared_ptr<const Trace> trace = [] {
        // Before any run: the declaration of A, the first loop and the exchange loop.
        TraceBuilder builder(BuiltinListing(), BuiltinLayout(), {4, 6, 7, 11, 12, 13, 14, 15});
        DemoProgram program;
        StepRecord step;
        while (program.ExecuteNextStep(step)) {
            if (program.RunEnded()) {
                builder.EndRun();
                break;
            }
            builder.Add(step);
        }
        return builder.Finish();
    }();
    return trace;
}
