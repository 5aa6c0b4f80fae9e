// Each language's writer, and what they share to find loops of a kind.
#pragma once

#include "emitter.h"

#include <functional>
#include <map>

namespace translate {

void WritePascal(const Program& program, Translation& out);
void WritePython(const Program& program, Translation& out);
void WriteCpp(const Program& program, Translation& out);
void WriteKumir(const Program& program, Translation& out);
void WriteBasic(const Program& program, Translation& out);

// Every statement of the program that a test picks, in the order written.
std::vector<const Stmt*> Loops(const Program& program, const std::function<bool(const Stmt&)>& pick);
// Whether a loop's body has a break (or continue) of its own, not counting the loops inside it.
bool LeavesLoop(const Stmt& loop, StmtKind kind);

}  // namespace translate
