// energy.cpp - the energies of the motion, for the table and the energy screen.
#include "app/energy.h"

#include "app/exact.h"
#include "app/table.h"

// Works out the kinetic, potential and total energy at each point of the motion from SimState, and
// compares the total with that of the exact solution. The functions of a point index serve both as
// table columns and as the source of the series that ComputeEnergies fills. They read SimState
// when called, so the motion must be computed first, and the series stay as they were until
// ComputeEnergies runs again.
Series KineticEnergies;
Series PotentialEnergies;
Series TotalEnergies;
Series EnergyErrors;
Series EnergyLosses;

namespace {

double ExactTotal(double t) {
  const ExactPoint e = ExactState(t);
  return KineticEnergy(e.v) + PotentialEnergy(e.x);
}

double KineticAt(int16_t i) {
  return KineticEnergy(SimState.Velocities[i]);
}
double PotentialAt(int16_t i) {
  return PotentialEnergy(SimState.Positions[i]);
}
double TotalAt(int16_t i) {
  return KineticAt(i) + PotentialAt(i);
}
double ExactTotalAt(int16_t i) {
  return ExactTotal(SimState.Times[i]);
}
double ErrorAt(int16_t i) {
  return TotalAt(i) - ExactTotalAt(i);
}

// The numeric columns, then the two that need the exact solution.
constexpr TableColumn EnergyColumns[] = {
    {"e_kin", KineticAt}, {"e_pot", PotentialAt},
    {"e_total", TotalAt}, {"e_total_exact", ExactTotalAt},
    {"e_error", ErrorAt},
};
constexpr int NumericColumns = 3;

// ExactCurves is read at each call, so ShowEnergyColumns adds the last two columns only if it is
// already set by then.
int ColumnsShown() {
  return ExactCurves ? NumericColumns + 2 : NumericColumns;
}

}  // namespace

double KineticEnergy(double v) {
  return 0.5 * SimState.Mass * v * v;
}

double PotentialEnergy(double x) {
  return SimState.Mass * Gravity * x;
}

void ShowEnergyColumns() {
  for (int c = 0; c < ColumnsShown(); ++c)
    AddTableColumn(EnergyColumns[c].name, EnergyColumns[c].value);
}

bool WriteEnergyTable(std::FILE* out) {
  return WriteTableWith(out, EnergyColumns, ColumnsShown());
}

bool ComputeEnergies() {
  // E0 comes from the initial state: with 0.14 kg, X0 0 and V0 40 it is 0.5 * 0.14 * 1600 = 112 J.
  const double start = ExactTotal(0.0);
  for (int16_t i = 1; i <= PointCount; ++i) {
    KineticEnergies[i] = KineticAt(i);
    PotentialEnergies[i] = PotentialAt(i);
    TotalEnergies[i] = KineticEnergies[i] + PotentialEnergies[i];
    const double exact = ExactTotalAt(i);
    EnergyErrors[i] = TotalEnergies[i] - exact;
    EnergyLosses[i] = start - exact;
  }
  return ExactProblem() == nullptr;
}
