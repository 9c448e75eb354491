// energy.h - the energy of the computed motion and of the exact one: kinetic m v^2 / 2,
// potential m g x (zero at x = 0) and their sum, in joules; the method's energy error
// (numeric total - exact total) and the energy that resistance has taken from the exact
// motion (E0 - exact total). For the CSV table's columns and the energy screen's curves.
//
// Usage:
//   ShowEnergyColumns();          // --energy: e_kin, e_pot, e_total (and, with the exact
//                                 // columns on, e_total_exact, e_error) after all others
//   WriteEnergyTable(out);        // the same columns for one table (Shift+F12)
//   ComputeEnergies();            // the series below, at the points of SimState
//
// Depends on: motion.h (SimState, Gravity), exact.h (the exact state), table.h. Performs
// no allocation.
#pragma once

#include <cstdio>

#include "app/motion.h"

// Filled by ComputeEnergies, indexed as the points.
extern Series KineticEnergies;
extern Series PotentialEnergies;
extern Series TotalEnergies;
extern Series EnergyErrors;  // numeric total - exact total; NaNs without an exact solution
extern Series EnergyLosses;  // E0 - exact total; NaNs without an exact solution

double KineticEnergy(double v);  // of SimState's mass
double PotentialEnergy(double x);

void ShowEnergyColumns();
bool WriteEnergyTable(std::FILE* out);
// The five series from SimState; false when the exact ones are NaNs (no exact solution).
bool ComputeEnergies();
