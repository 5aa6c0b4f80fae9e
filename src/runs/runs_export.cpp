// Writing a table of runs line by line.
#include "runs_export.h"

#include "trace_export.h"

std::string RunEndText(const RunOutcome& outcome) {
    return outcome.Finished() ? "закончилась" : outcome.error.Text();
}

std::string RunLine(const RunsProgram& program, const RunRow& row) {
    std::string printed = OutputOnOneLine(row.outcome.output);
    if (!row.outcome.Finished()) {
        printed += (printed.empty() ? "[" : " / [") + RunEndText(row.outcome) + "]";
    } else if (printed.empty()) {
        printed = "[ничего не напечатано]";
    }
    return RunLabel(program, row) + ": " + printed;
}

void WriteRunsText(const RunsProgram& program, const std::vector<RunRow>& rows, OutputSink& out) {
    for (const RunRow& row : rows) {
        out.Write(RunLine(program, row));
        out.Put('\n');
    }
}

void WriteRunsCsv(const RunsProgram& program, const std::vector<RunRow>& rows, OutputSink& out) {
    out.Write("\xEF\xBB\xBF№;Ввод;Вывод;Шагов;Итог\r\n");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RunRow& row = rows[i];
        out.Write(std::to_string(i + 1) + ';' + CsvField(RunLabel(program, row)) + ';' +
                  CsvField(OutputOnOneLine(row.outcome.output)) + ';' + std::to_string(row.outcome.steps) + ';' +
                  CsvField(RunEndText(row.outcome)) + "\r\n");
    }
}
