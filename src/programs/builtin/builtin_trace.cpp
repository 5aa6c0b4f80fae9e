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
