// The application's data screen as its template lines, with the damping line of Newton
// drag: the fixture of the template and editor tests, written out here on its own.
#pragma once

inline const char* const DataScreenTemplate[12] = {
    "\"PROJECTILE MOTION \"                   ",
    "\"WITH AIR RESISTANCE\"                  ",
    "",
    "\"PARAMETERS\"                           ",
    "\"Proj. mass  m=\" 0.14++ \"kg\"",
    "\"Damp. coef. b=\" 0.0+++ \"N-(s/m)**2\"",
    "\"Time step  dt=\" 0.05++ \"sec\" ",
    "                                        ",
    "\"INITIAL CONDITIONS\"                    ",
    "\"Position      x0 = \" 0++++ \"m\" ",
    "\"Velocity      v0 = \" 40+++ \"m/sec\"",
    "                                        ",
};
