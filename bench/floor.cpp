// SPDX-License-Identifier: MIT
// The floor for the batch measurement: reads lines of seven tab-separated
// numbers, converts each with strtod and prints the seven numbers. Anything
// quimbrell-calc --batch does beyond this is the cost of the calculation.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    static char line[1 << 16];
    while (std::fgets(line, sizeof line, stdin)) {
        double v[7] = {};
        char* p = line;
        for (double& x : v) {
            x = std::strtod(p, nullptr);
            p = std::strchr(p, '\t');
            if (!p) break;
            ++p;
        }
        std::printf("%g\t%g\t%g\t%g\t%g\t%g\t%g\n", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
    return 0;
}
