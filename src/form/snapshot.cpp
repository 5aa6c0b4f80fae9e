// Reads the state of the demonstration: meaning from the shown frame, looks from the form's components.
#include "snapshot.h"

#include "cell_name.h"
#include "demo_form.h"

#include <stdexcept>

namespace {

int Named(const MemoryLayout& layout, std::string_view name) {
    const int cell = CellNamed(layout, name);
    if (cell < 0) throw std::out_of_range("no memory cell " + std::string(name));
    return cell;
}

const Variable& ArrayNamed(const MemoryLayout& layout, std::string_view name) {
    for (const Variable& v : layout.Variables())
        if (v.name == name && v.IsArray()) return v;
    throw std::out_of_range("no array " + std::string(name));
}

}  // namespace

const CellView& DemoSnapshot::Cell(std::string_view name) const { return Cells.at(static_cast<std::size_t>(Named(Layout, name))); }

std::vector<CellView> DemoSnapshot::ArrayCells(std::string_view array) const {
    const Variable& v = ArrayNamed(Layout, array);
    return {Cells.begin() + v.firstCell, Cells.begin() + v.firstCell + v.CellCount()};
}

std::int64_t DemoSnapshot::Value(std::string_view name) const { return Memory.at(static_cast<std::size_t>(Named(Layout, name))).value; }

std::vector<std::int64_t> DemoSnapshot::Values(std::string_view array) const {
    const Variable& v = ArrayNamed(Layout, array);
    std::vector<std::int64_t> values;
    for (int k = 0; k < v.CellCount(); ++k) values.push_back(Memory.at(static_cast<std::size_t>(v.firstCell + k)).value);
    return values;
}

DemoSnapshot TakeSnapshot(const DemonstrationForm& form) {
    DemoSnapshot s;
    const TListing& listing = *form.CodeListing;
    for (int line = 1; line <= listing.Count(); ++line) {
        s.LineBackgrounds.push_back(listing.LineColor(line));
        s.LineTextColors.push_back(listing.LineFontColor(line));
    }
    s.Layout = form.Layout();
    for (int cell = 0; cell < s.Layout.CellCount(); ++cell) {
        const TPanel& panel = *form.CellControl(cell);
        s.Cells.push_back({panel.Caption(), panel.Color()});
    }
    s.Memory = form.Memory();
    s.Screen = form.mOut->Lines.All();
    s.Buttons = {form.bbStart->Enabled(), form.bbNext->Enabled(), form.bbStop->Enabled(), form.bbAuto->Enabled(),
                 form.bbPauseAuto->Enabled()};
    s.Back = form.bbBack->Enabled();
    s.Step = form.GetPlayer().Step();
    s.Line = form.Shown().line;
    s.Block = form.Shown().block;
    s.TimerOn = form.Timer1->Enabled();
    s.Auto = form.IsAuto();
    s.NextStep = form.NextStepLabel();
    return s;
}
